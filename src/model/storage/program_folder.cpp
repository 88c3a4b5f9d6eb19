#include "model/storage/program_folder.h"

#include "platform/platform.h"

namespace qm54 {

namespace {

std::string WithSlash(std::string folder)
{
    if (folder.empty() || !platform::IsSeparator(folder.back())) folder += '/';
    return folder;
}

bool IsFolder(const std::string& path) { return platform::KindOf(path) == platform::PathKind::Folder; }

// An installed program (bin/ beside share/qm54win/) never writes into its own folder, not even
// when run by root: its settings and data belong to the user.
bool IsInstalledFolder(const std::string& folder)
{
    return !folder.empty() && IsFolder(WithSlash(folder) + "../share/qm54win");
}

}  // namespace

bool MakeFolders(const std::string& folder)
{
    if (folder.empty()) return false;
    // Each parent in turn, from the first separator after the root (or the drive) on.
    for (size_t at = 1; at < folder.size(); ++at) {
        if (!platform::IsSeparator(folder[at]) || platform::IsSeparator(folder[at - 1])) continue;
        const std::string parent = folder.substr(0, at);
        if (parent.back() == ':') continue;  // a Windows drive
        if (!platform::MakeFolder(parent)) return false;
    }
    return platform::MakeFolder(folder);
}

ProgramFolderInputs CurrentProgramFolderInputs()
{
    ProgramFolderInputs in;
    in.ExecutableFolder = platform::ExecutableFolder();
    in.HomeOverride = platform::Environment("QM54WIN_HOME");
    in.ConfigBase = platform::ConfigBase();
    in.Home = platform::HomeFolder();
    return in;
}

std::string ResolveProgramFolder(const ProgramFolderInputs& in)
{
    if (!in.HomeOverride.empty()) {
        MakeFolders(in.HomeOverride);
        return WithSlash(in.HomeOverride);
    }
    if (platform::IsWritableFolder(in.ExecutableFolder) && !IsInstalledFolder(in.ExecutableFolder))
        return WithSlash(in.ExecutableFolder);
    std::string base = in.ConfigBase;
    if (base.empty()) base = (in.Home.empty() ? std::string("/tmp") : in.Home) + "/.config";
    const std::string folder = WithSlash(base) + "qm54win";
    MakeFolders(folder);
    return WithSlash(folder);
}

}  // namespace qm54
