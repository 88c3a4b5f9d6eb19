#include "model/storage/atomic_file.h"

namespace qm54 {

namespace {

std::function<void(AtomicWriteStep)>& Hook()
{
    static std::function<void(AtomicWriteStep)> hook;
    return hook;
}

}  // namespace

void SetAtomicWriteHook(std::function<void(AtomicWriteStep)> hook) { Hook() = std::move(hook); }

WriteResult AtomicWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    const platform::FileOutcome outcome = platform::ReplaceFileContents(path, data, size, Hook());
    return {outcome.Ok, outcome.Reason};
}

WriteResult AtomicWriteFile(const std::string& path, const std::string& data)
{
    return AtomicWriteFile(path, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

}  // namespace qm54
