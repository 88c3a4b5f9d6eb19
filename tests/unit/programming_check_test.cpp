// The checks before a Download: each problem planted in a programming that passes, the band and
// raster edges, what Tx Inh and an unused channel leave out, and the Download's question.
#include "model/document/programming_check.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qm54;

// A programming with something on every check's path that passes: channels on both rasters and
// at the band edges, a duplexer with the usual VHF split, ANI/ENI with DTMF on, CW ID with a text.
TCEmem CleanProgramming()
{
    TCEmem e;
    SetDefaults(e);
    e.Duplexer = 1;
    e.DtmfRx = 1;
    e.CwIdEnable = 1;
    e.CwIdText = "KTD1";
    TChannel& one = e.Channels.Items(0);  // 161.0 / 166.0
    one.IdMode = 2;
    TChannel& two = e.Channels.Items(1);
    two.InUse = 1;
    two.RxFreq = TDecimal(1, 150, 6, 3);  // 150.00625 as the image holds it
    two.TxFreq = TDecimal(1, 150, 60625, 5);
    two.IdMode = 1;
    TChannel& three = e.Channels.Items(2);
    three.InUse = 1;
    three.RxFreq = TDecimal(1, 174, 0, 0);
    three.TxFreq = TDecimal(1, 150, 0, 1);
    return e;
}

TChannel& Ch(TCEmem& e, int number) { return e.Channels.Items(number - 1); }
void SetRx(TCEmem& e, int number, TDecimal f) { Ch(e, number).RxFreq = f; }
void SetTx(TCEmem& e, int number, TDecimal f) { Ch(e, number).TxFreq = f; }
void SetRxPoints(TCEmem& e, std::array<int, 4> mhz)
{
    for (int k = 0; k < 4; ++k) e.SetRxAdjustFreq(k, TDecimal(1, mhz[static_cast<size_t>(k)], 0, 1));
}

using Found = std::vector<std::pair<std::string, int>>;  // check name, channel

Found Names(const std::vector<ProgrammingProblem>& problems)
{
    Found found;
    for (const ProgrammingProblem& p : problems) found.emplace_back(std::string(p.Check), p.Channel);
    return found;
}

TEST(ProgrammingCheck, TheCleanProgrammingPasses)
{
    EXPECT_EQ(CheckProgramming(CleanProgramming()), std::vector<ProgrammingProblem>{});
    TCEmem defaults;
    SetDefaults(defaults);
    EXPECT_TRUE(CheckProgramming(defaults).empty());
    defaults.Band = BandUhf;
    ApplyBandDefaults(defaults, BandUhf);
    EXPECT_TRUE(CheckProgramming(defaults).empty());
}

TEST(ProgrammingCheck, EachProblemPlantedIsFoundOnItsChannel)
{
    const struct {
        const char* name;
        void (*plant)(TCEmem&);
        Found expected;
    } cases[] = {
        {"Rx below the band", [](TCEmem& e) { SetRx(e, 1, TDecimal(1, 149, 995, 3)); }, {{"band", 1}}},
        {"Tx above the band", [](TCEmem& e) { SetTx(e, 2, TDecimal(1, 174, 625, 5)); }, {{"band", 2}}},
        {"both sides above the UHF band after a band change",
         [](TCEmem& e) {
             e.Band = BandUhf;
             SetRx(e, 2, TDecimal(1, 480, 5, 3));
             SetTx(e, 2, TDecimal(1, 485, 5, 3));
         },
         {{"band", 1}, {"band", 1}, {"band", 2}, {"band", 2}, {"band", 3}, {"band", 3}}},
        {"whole kHz with no raster point in it", [](TCEmem& e) { SetRx(e, 1, TDecimal(1, 161, 1, 3)); },
         {{"raster", 1}}},
        {"exact, on neither raster", [](TCEmem& e) { SetTx(e, 1, TDecimal(1, 166, 12, 4)); }, {{"raster", 1}}},
        {"a 2.5 kHz point under the 5/6.25 kHz step", [](TCEmem& e) { SetRx(e, 1, TDecimal(1, 161, 25, 4)); },
         {{"raster", 1}}},
        {"Tx on Rx", [](TCEmem& e) { SetTx(e, 1, TDecimal(1, 161, 0, 0)); }, {{"tx-on-rx", 1}}},
        {"Tx on Rx, equal in kHz as the image holds them",
         [](TCEmem& e) { SetTx(e, 2, TDecimal(1, 150, 625, 5)); }, {{"tx-on-rx", 2}}},
        {"a VHF split closer than the duplexer's 0.5 MHz", [](TCEmem& e) { SetTx(e, 1, TDecimal(1, 161, 495, 3)); },
         {{"duplexer-split", 1}}},
        {"a UHF split closer than the duplexer's 3 MHz",
         [](TCEmem& e) {
             e.Band = BandUhf;
             ApplyBandDefaults(e, BandUhf);
             SetTx(e, 1, TDecimal(1, 452, 995, 3));  // Rx 450.0
         },
         {{"duplexer-split", 1}}},
        {"ANI/ENI with both signalling systems off", [](TCEmem& e) { e.DtmfRx = 0; },
         {{"ani-eni-signalling", 2}}},
        {"CW ID enabled with only blanks", [](TCEmem& e) { e.CwIdText = "   "; }, {{"cw-id-text", 0}}},
        {"Rx points out of order", [](TCEmem& e) { SetRxPoints(e, {150, 165, 160, 174}); }, {{"rx-point-order", 0}}},
        {"two equal Tx points", [](TCEmem& e) { e.TxAdjustFreq[2] = e.TxAdjustFreq[1]; }, {{"tx-point-order", 0}}},
        {"in the band, below the lowest Rx point", [](TCEmem& e) { SetRxPoints(e, {151, 160, 170, 174}); },
         {{"alignment-range", 2}}},  // Rx 150.00625; channel 3's 150.0 is its Tx
        {"in the band, above the highest Tx point",
         [](TCEmem& e) {
             e.TxAdjustFreq[2] = TDecimal(1, 165, 0, 1);
             e.TxAdjustFreq[3] = TDecimal(1, 166, 0, 1);
             SetTx(e, 1, TDecimal(1, 166, 5, 3));
         },
         {{"alignment-range", 1}}},
    };
    for (const auto& c : cases) {
        TCEmem e = CleanProgramming();
        c.plant(e);
        EXPECT_EQ(Names(CheckProgramming(e)), c.expected) << c.name;
    }
}

TEST(ProgrammingCheck, LeavesOutWhatIsNotSentOrNotUsed)
{
    const struct {
        const char* name;
        void (*plant)(TCEmem&);
    } cases[] = {
        {"the band's edges themselves",
         [](TCEmem& e) {
             SetRx(e, 1, TDecimal(1, 150, 0, 0));
             SetTx(e, 1, TDecimal(1, 174, 0, 1));
         }},
        {"a 2.5 kHz point under the 2.5/6.25 kHz step",
         [](TCEmem& e) {
             e.ChannelStep = 1;
             SetRx(e, 1, TDecimal(1, 161, 25, 4));
         }},
        {"Tx Inh on Rx's own frequency",
         [](TCEmem& e) {
             SetTx(e, 1, TDecimal(1, 161, 0, 0));
             Ch(e, 1).TxInhibit = -1;
         }},
        {"Tx Inh with a Tx out of the band and off the raster",
         [](TCEmem& e) {
             SetTx(e, 2, TDecimal(1, 100, 1, 3));
             Ch(e, 2).TxInhibit = 1;
         }},
        {"a blank channel with every fault",
         [](TCEmem& e) {
             TChannel& blank = Ch(e, 9);
             blank.RxFreq = blank.TxFreq = TDecimal(1, 100, 1, 3);
             blank.IdMode = 1;
             e.DtmfRx = 0;
             Ch(e, 2).IdMode = 0;
         }},
        {"a split of exactly 0.5 MHz", [](TCEmem& e) { SetTx(e, 1, TDecimal(1, 161, 5, 1)); }},
        {"a close split without a duplexer",
         [](TCEmem& e) {
             e.Duplexer = 0;
             SetTx(e, 1, TDecimal(1, 161, 1, 1));
         }},
        {"ANI/ENI with 5-tone transmit alone",
         [](TCEmem& e) {
             e.DtmfRx = 0;
             e.FiveToneTx = 1;
         }},
        {"CW ID disabled with an empty text",
         [](TCEmem& e) {
             e.CwIdEnable = 0;
             e.CwIdText.clear();
         }},
    };
    for (const auto& c : cases) {
        TCEmem e = CleanProgramming();
        c.plant(e);
        EXPECT_EQ(Names(CheckProgramming(e)), Found{}) << c.name;
    }
}

TEST(ProgrammingCheck, EachLineNamesTheChannelOrTheSettingAndTheFigures)
{
    TCEmem e = CleanProgramming();
    SetRx(e, 1, TDecimal(1, 149, 995, 3));
    SetTx(e, 2, TDecimal(1, 150, 601, 3));
    SetTx(e, 3, TDecimal(1, 174, 0, 0));
    SetRx(e, 3, TDecimal(1, 173, 8, 1));
    e.CwIdText.clear();
    SetRxPoints(e, {150, 165, 160, 174});
    EXPECT_EQ(ProblemLines(CheckProgramming(e), "\n"),
              "CW ID: enabled with an empty identification text\n"
              "Rx alignment points do not rise: Lowest 150.0, Low 165.0, High 160.0, Highest 174.0 MHz\n"
              "Channel 1: Rx 149.99500 MHz is outside the VHF band, 150 to 174 MHz\n"
              "Channel 2: Tx 150.60100 MHz is not on the 5/6.25kHz channel raster; the nearest are 150.60000 and "
              "150.60500 MHz\n"
              "Channel 3: Tx and Rx are 0.20000 MHz apart; the installed duplexer needs at least 0.50000 MHz on VHF\n");
    SetTx(e, 3, TDecimal(1, 173, 8, 1));
    EXPECT_EQ(CheckProgramming(e).back().Text, "Channel 3: transmits on its own receive frequency, 173.80000 MHz");
}

TEST(ProgrammingCheck, DownloadAsksWithNoTheDefaultAndGoesOnOnlyForYes)
{
    TCEmem e = CleanProgramming();
    test::RecordingPrompter silent;
    EXPECT_TRUE(DownloadDespiteProblems(CheckProgramming(e), silent));
    EXPECT_TRUE(silent.messages.empty());

    SetTx(e, 1, TDecimal(1, 161, 0, 0));
    const std::pair<MsgResult, bool> answers[] = {
        {MsgResult::Yes, true}, {MsgResult::No, false}, {MsgResult::Closed, false}};
    for (const auto& [answer, goesOn] : answers) {
        test::RecordingPrompter prompter(answer);
        EXPECT_EQ(DownloadDespiteProblems(CheckProgramming(e), prompter), goesOn);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text,
                  "The programming has these problems:\r\n"
                  "Channel 1: transmits on its own receive frequency, 161.00000 MHz\r\n"
                  "\r\nDownload anyway?");
        EXPECT_EQ(prompter.messages[0].buttons, MsgButtons::YesNoDefaultNo);
        EXPECT_EQ(prompter.messages[0].kind, MsgKind::Warning);
    }
}

TEST(ProgrammingCheck, OnDemandSaysWhenThereIsNoProblem)
{
    TCEmem e = CleanProgramming();
    test::RecordingPrompter prompter;
    ShowProgrammingCheck(e, prompter);
    e.CwIdText.clear();
    ShowProgrammingCheck(e, prompter);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, "The programming has no problems.");
    EXPECT_EQ(prompter.messages[0].kind, MsgKind::Information);
    EXPECT_EQ(prompter.messages[1].text,
              "The programming has these problems:\r\nCW ID: enabled with an empty identification text\r\n");
    EXPECT_EQ(prompter.messages[1].buttons, MsgButtons::Ok);
}

}  // namespace
