#include "cli/link_session.h"

#include "link/port_discovery.h"
#include "model/storage/ini.h"
#include "model/storage/program_folder.h"
#include "platform/platform.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qm54::cli {

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

extern "C" void OnInterrupt(int) { gInterrupted = 1; }

constexpr int kBarWidth = 33;

}  // namespace

LinkTiming ToolLinkTiming()
{
    LinkTiming timing;
    const char* fast = std::getenv("QM54_FAST_WAITS");
    if (fast != nullptr && std::strcmp(fast, "1") == 0) {
        timing.HandshakePauseMs = 5;
        timing.ShortPauseMs = 5;
        timing.AlignPauseMs = 5;
        timing.EndPauseMs = 5;
        timing.CompletePauseMs = 0;
        timing.NoDataMs = 1000;
        timing.VerifyLimitMs = 5000;
    }
    return timing;
}

namespace {

AppSettings StoredSettings()
{
    const std::string folder = ResolveProgramFolder(CurrentProgramFolderInputs());
    TIniData ini(folder + "QM54Win.ini");
    ini.Load();
    return ReadAppSettings(ini, folder);
}

}  // namespace

NetConnectOptions ToolConnectOptions(const LinkObserver& observer, const ParsedArgs& parsed)
{
    NetConnectOptions options;
    options.Cancelled = [&observer] { return observer.CancelRequested(); };
    options.CaFile = parsed.Value("--ca", "");
    if (options.CaFile.empty()) options.CaFile = StoredSettings().TlsCaFile;
    return options;
}

Safeguards ToolSafeguards(const std::string& port, bool verify, const std::string& traceFile)
{
    Safeguards guards = DefaultSafeguards(PortDevicePath(port), verify, StoredSettings().Backups);
    guards.TraceFile = traceFile;
    return guards;
}

TerminalLink::TerminalLink(std::FILE* out) : out_(out), drawing_(platform::IsTerminal(out))
{
    gInterrupted = 0;
    platform::CatchInterrupt(OnInterrupt);
}

TerminalLink::~TerminalLink()
{
    EndLine();
    platform::ReleaseInterrupt();
}

void TerminalLink::SetProgress(int position, int maximum)
{
    if (!drawing_ || maximum <= 0) return;
    const int filled = position * kBarWidth / maximum;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kBarWidth - filled), '.');
    std::fprintf(out_, "\rRadio Data [%s] %3d%%", bar.c_str(), position * 100 / maximum);
    std::fflush(out_);
    lineOpen_ = true;
}

bool TerminalLink::CancelRequested() const { return gInterrupted != 0; }

void TerminalLink::EndLine()
{
    if (!lineOpen_) return;
    std::fputc('\n', out_);
    lineOpen_ = false;
}

}  // namespace qm54::cli
