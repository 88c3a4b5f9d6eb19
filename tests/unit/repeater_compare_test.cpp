// The compare of the open data with the repeater: which bytes a read carries, the compare that
// counts only those, and the quiet read that feeds it.
#include "link/clone.h"
#include "link/safeguards.h"
#include "model/document/programming_diff.h"
#include "model/image/emem.h"
#include "model/image/map54.h"
#include "model/storage/backup_store.h"
#include "sim_port.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace qm54;
using qm54::test::RecordingPrompter;
using qm54::test::TempFolder;
using qm54test::FakeClock;
using qm54test::NewImage;
using qm54test::SimPort;

struct Observer : LinkObserver {
    void SetProgress(int, int) override {}
    void PumpEvents() override {}
    bool CancelRequested() const override { return false; }
};

TCEmem Decoded(const ImageBytes& bytes)
{
    TMap54 map;
    map.Bytes() = bytes;
    TCEmem emem;
    static_cast<void>(map.Decode(emem));
    return emem;
}

ImageBytes Encoded(const TCEmem& emem, ImageBytes over = NewImage())
{
    TMap54 map;
    map.Bytes() = over;
    static_cast<void>(map.Encode(emem));
    return map.Bytes();
}

TEST(CarriedByRead, IsExactlyWhatAReadBringsFromTheRepeater)
{
    CloneImage held;
    held.fill(0xA5);
    FakeClock clock;
    SimPort port(clock, held);
    Observer observer;
    LinkTiming timing;
    CloneLink link{port, observer, clock, timing};
    CloneImage read;
    ASSERT_EQ(ReadRepeaterImage(link, read), CloneResult::Ok);
    const ImageMask carried = CarriedByRead();
    for (size_t i = 0; i < ImageSize; ++i) EXPECT_EQ(carried.test(i), read[i] == 0xA5) << "byte " << i;
    EXPECT_FALSE(carried.test(image::ChecksumB));
}

TEST(DiffWithRead, OnlyTheBytesTheReadCarriesCount)
{
    const TCEmem open = Decoded(NewImage());
    TMap54 openMap;
    openMap.Bytes() = NewImage();
    const ImageMask carried = CarriedByRead();

    // A read leaves the bytes after the alpha tags zero and sets the end marker itself.
    ImageBytes read = openMap.Bytes();
    for (size_t i = image::ChecksumB; i < ImageSize; ++i) read[i] = 0;
    read[image::EndMarker] = image::MarkerValue;
    EXPECT_FALSE(DiffProgrammings(open, openMap, Decoded(read), [&] {
                     TMap54 m;
                     m.Bytes() = read;
                     return m;
                 }()).empty());  // what the mask is for
    EXPECT_TRUE(DiffWithRead(open, openMap, read, carried).empty());

    struct Case {
        const char* what;
        void (*plant)(ImageBytes&);
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a setting",
         [](ImageBytes& bytes) {
             TCEmem other = Decoded(bytes);
             other.BaseTot = 5;
             bytes = Encoded(other, bytes);
         },
         {"BaseTot: 3.0 Min | 2.5 Min"}},
        {"a channel",
         [](ImageBytes& bytes) {
             TCEmem other = Decoded(bytes);
             other.Channels.Items(1).InUse = 1;
             bytes = Encoded(other, bytes);
         },
         {"Channel 2 InUse: 0 | 1"}},
        {"a byte no setting holds", [](ImageBytes& bytes) { bytes[image::MarketCode + 1] ^= 0xFF; }, {}},
    };
    for (const Case& c : cases) {
        ImageBytes planted = read;
        c.plant(planted);
        std::vector<std::string> lines;
        for (const Difference& d : DiffWithRead(open, openMap, planted, carried)) lines.push_back(DifferenceLine(d));
        if (c.lines.empty()) {
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_EQ(lines[0].rfind("Byte 0x017: ", 0), 0u) << lines[0];
        } else {
            EXPECT_EQ(lines, c.lines) << c.what;
        }
    }
}

TEST(DiffWithRead, EditsNotYetInTheImageAreTheOpenDatasValues)
{
    TMap54 openMap;
    openMap.Bytes() = NewImage();
    TCEmem open = Decoded(openMap.Bytes());
    open.BaseTot = 5;  // edited; the image still holds the old value
    const ImageMask carried = CarriedByRead();
    std::vector<std::string> lines;
    for (const Difference& d : DiffWithRead(open, openMap, openMap.Bytes(), carried)) lines.push_back(DifferenceLine(d));
    EXPECT_EQ(lines, std::vector<std::string>{"BaseTot: 2.5 Min | 3.0 Min"});
    EXPECT_TRUE(DiffWithRead(open, openMap, Encoded(open), carried).empty());
}

TEST(GuardedRead, KeepsABackupAndEndsWithoutTheUploadMessage)
{
    TempFolder dir;
    FakeClock clock;
    SimPort port(clock, NewImage());
    Observer observer;
    LinkTiming timing;
    CloneLink link{port, observer, clock, timing};
    Safeguards guards;
    guards.BackupRoot = dir.File("backups");
    guards.PortName = "sim";
    RecordingPrompter prompter;
    TMap54 map;
    TCEmem emem;
    std::string backup;
    EXPECT_EQ(GuardedRead(link, prompter, map, emem, guards, &backup), CloneResult::Ok);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(backup.empty());
    const CloneImage expected = NewImage();
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + image::ChecksumB, map.Bytes().begin()));
    EXPECT_EQ(ListBackups(guards.BackupRoot).size(), 1u);
}

}  // namespace
