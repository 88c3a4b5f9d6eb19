// The file, folder, time and instance-guard calls that differ between POSIX and Windows, through
// the storage functions that use them; the same cases run in the Linux build and, built for
// Windows, under Wine.
#include "model/image/emem.h"
#include "model/image/map54.h"
#include "model/storage/atomic_file.h"
#include "model/storage/datafile.h"
#include "model/storage/file_read.h"
#include "model/storage/instance_lock.h"
#include "model/storage/program_folder.h"
#include "platform/platform.h"
#include "temp_folder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace qm54;
namespace fs = std::filesystem;

// The temporary folder as UTF-8, with a name outside ASCII below it.
std::string Utf8Folder(const qm54::test::TempFolder& tmp, const std::string& name)
{
    return platform::Utf8(tmp.Path()) + "/" + name;
}

TEST(Platform, DataFileUnderANonAsciiFolderIsSavedAndOpened)
{
    qm54::test::TempFolder tmp;
    const std::string folder = Utf8Folder(tmp, "Users/Zo\xC3\xAB/data");
    ASSERT_TRUE(MakeFolders(folder));
    EXPECT_TRUE(fs::is_directory(tmp.Path() / u8"Users" / u8"Zo\u00EB" / u8"data"));

    const std::string file = folder + "/Rep\xC3\xA9teur.Q54";
    TCEmem emem;
    SetDefaults(emem);
    TMap54 map;
    qm54::test::RecordingPrompter prompter;
    ASSERT_TRUE(SaveDataFile(file, emem, map, prompter));
    EXPECT_TRUE(IsRegularFile(file));
    EXPECT_EQ(platform::KindOf(folder), platform::PathKind::Folder);

    TCEmem loaded;
    TMap54 loadedMap;
    bool saveAllowed = true;
    ASSERT_TRUE(LoadDataFile(file, loaded, loadedMap, prompter, saveAllowed)) << prompter.messages.size();
    EXPECT_EQ(loadedMap.Bytes(), map.Bytes());
}

TEST(Platform, ReplaceLeavesTheOldFileWholeWhenItMayNotBeWritten)
{
    qm54::test::TempFolder tmp;
    const std::string file = Utf8Folder(tmp, "old.Q54");
    ASSERT_TRUE(AtomicWriteFile(file, std::string("first")).Ok);
    ASSERT_TRUE(AtomicWriteFile(file, std::string("second")).Ok);
    EXPECT_EQ(ReadFileHead(file, 100).Data, "second");

    ASSERT_TRUE(platform::MakeReadOnly(file));
    const WriteResult refused = AtomicWriteFile(file, std::string("third"));
    EXPECT_FALSE(refused.Ok);
    EXPECT_FALSE(refused.Reason.empty());
    EXPECT_EQ(ReadFileHead(file, 100).Data, "second");
    // No temporary file is left behind by the refusal or the saves.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(tmp.Path())) ++entries;
    EXPECT_EQ(entries, 1);
    fs::permissions(tmp.Path() / "old.Q54", fs::perms::owner_write, fs::perm_options::add);
}

TEST(Platform, ReplaceAndReadRefuseAFolderAndReportAMissingFile)
{
    qm54::test::TempFolder tmp;
    const std::string folder = Utf8Folder(tmp, "sub");
    ASSERT_TRUE(platform::MakeFolder(folder));
    EXPECT_FALSE(AtomicWriteFile(folder, std::string("x")).Ok);
    const ReadResult fromFolder = ReadFileHead(folder, 10);
    EXPECT_FALSE(fromFolder.Ok);
    EXPECT_FALSE(fromFolder.Reason.empty());
    const ReadResult missing = ReadFileHead(folder + "/none.Q54", 10);
    EXPECT_FALSE(missing.Ok);
    EXPECT_FALSE(missing.Reason.empty());
    EXPECT_EQ(platform::KindOf(folder + "/none.Q54"), platform::PathKind::Missing);
    // A save into a folder that does not exist fails and creates nothing.
    EXPECT_FALSE(AtomicWriteFile(folder + "/none/x.Q54", std::string("x")).Ok);
    EXPECT_EQ(platform::KindOf(folder + "/none"), platform::PathKind::Missing);
}

TEST(Platform, ReadHeadTakesNoMoreThanAsked)
{
    qm54::test::TempFolder tmp;
    const std::string file = Utf8Folder(tmp, "long.bin");
    ASSERT_TRUE(AtomicWriteFile(file, std::string(5000, 'a')).Ok);
    EXPECT_EQ(ReadFileHead(file, 4096).Data.size(), 4096u);
    EXPECT_EQ(ReadFileHead(file, 9000).Data.size(), 5000u);
}

TEST(Platform, SaveThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    qm54::test::TempFolder tmp;
    const std::string target = Utf8Folder(tmp, "target.Q54");
    const std::string link = Utf8Folder(tmp, "link.Q54");
    ASSERT_TRUE(AtomicWriteFile(target, std::string("old")).Ok);
    std::error_code ec;
    fs::create_symlink(platform::FsPath(target), platform::FsPath(link), ec);
    if (ec) GTEST_SKIP() << "this system makes no symbolic links here: " << ec.message();
    EXPECT_TRUE(platform::IsLink(link));
    EXPECT_FALSE(platform::IsLink(target));
    ASSERT_TRUE(AtomicWriteFile(link, std::string("new")).Ok);
    EXPECT_TRUE(platform::IsLink(link));
    EXPECT_EQ(ReadFileHead(target, 10).Data, "new");
}

TEST(Platform, ProgramFolderIsTheOverrideOrTheWritableExecutableFolderOrThePerUserOne)
{
    qm54::test::TempFolder tmp;
    ProgramFolderInputs in;
    in.HomeOverride = Utf8Folder(tmp, "Zo\xC3\xAB-home");
    EXPECT_EQ(ResolveProgramFolder(in), in.HomeOverride + "/");
    EXPECT_EQ(platform::KindOf(in.HomeOverride), platform::PathKind::Folder);

    in.HomeOverride.clear();
    in.ExecutableFolder = Utf8Folder(tmp, "Zo\xC3\xAB-home");
    EXPECT_EQ(ResolveProgramFolder(in), in.ExecutableFolder + "/");

    in.ExecutableFolder = Utf8Folder(tmp, "missing");
    in.ConfigBase = Utf8Folder(tmp, "config");
    EXPECT_EQ(ResolveProgramFolder(in), in.ConfigBase + "/qm54win/");
    EXPECT_EQ(platform::KindOf(in.ConfigBase + "/qm54win"), platform::PathKind::Folder);
}

TEST(Platform, InstanceGuardRefusesASecondHolderUntilTheFirstEnds)
{
    qm54::test::TempFolder tmp;
    const std::string folder = platform::Utf8(tmp.Path());
    {
        InstanceLock first;
        ASSERT_TRUE(first.Acquire(folder));
        EXPECT_TRUE(first.Held());
        InstanceLock second;
        EXPECT_FALSE(second.Acquire(folder));
        EXPECT_FALSE(second.Held());
        const std::string other = Utf8Folder(tmp, "other");
        ASSERT_TRUE(platform::MakeFolder(other));
        InstanceLock elsewhere;  // another folder has a guard of its own
        EXPECT_TRUE(elsewhere.Acquire(other));
    }
    InstanceLock again;
    EXPECT_TRUE(again.Acquire(folder));
}

TEST(Platform, LocalAndUtcTimeAgreeWithTheStandardLibrary)
{
    const std::time_t t = 1700000000;  // 2023-11-14 22:13:20 UTC
    const std::tm utc = platform::UtcTime(t);
    EXPECT_EQ(utc.tm_year, 123);
    EXPECT_EQ(utc.tm_mon, 10);
    EXPECT_EQ(utc.tm_mday, 14);
    EXPECT_EQ(utc.tm_hour, 22);
    EXPECT_EQ(utc.tm_min, 13);
    std::tm local = platform::LocalTime(t);
    EXPECT_EQ(std::mktime(&local), t);
}

TEST(Platform, Utf8PathsSurviveTheStandardLibrary)
{
    const std::string name = "C:/Users/Zo\xC3\xAB/Rep\xC3\xA9teur.Q54";
    EXPECT_EQ(platform::Utf8(platform::FsPath(name)), name);
    EXPECT_EQ(platform::Utf8(platform::FsPath(name).filename()), "Rep\xC3\xA9teur.Q54");
}

}  // namespace
