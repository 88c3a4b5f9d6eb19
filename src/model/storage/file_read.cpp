#include "model/storage/file_read.h"

#include "platform/platform.h"

namespace qm54 {

ReadResult ReadFileHead(const std::string& path, size_t maxBytes)
{
    platform::HeadRead read = platform::ReadHead(path, maxBytes);
    return {read.Ok, std::move(read.Data), std::move(read.Reason)};
}

bool IsRegularFile(const std::string& path) { return platform::KindOf(path) == platform::PathKind::Regular; }

}  // namespace qm54
