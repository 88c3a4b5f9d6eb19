#include "model/storage/user_folders.h"

#include "platform/platform.h"

#include <cstdio>

namespace qm54 {

std::string BackupFolder() { return platform::DataBase() + "qm54win/backups/"; }

std::string TraceFolder() { return platform::StateBase() + "qm54win/traces/"; }

namespace {

std::string StampOf(const std::tm& local)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace

std::string TimeStamp(std::time_t t) { return StampOf(platform::LocalTime(t)); }

std::string UtcTimeStamp(std::time_t t) { return StampOf(platform::UtcTime(t)); }

}  // namespace qm54
