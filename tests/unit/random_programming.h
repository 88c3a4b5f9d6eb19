// Programmings for the channel file tests: the image of File > New for a band, and random
// channels that the grid can show and take.
#pragma once

#include <random>

#include "model/channels/grid_columns.h"
#include "model/channels/channel_rules.h"
#include "model/image/convert.h"
#include "model/image/emem.h"
#include "model/image/frequency.h"
#include "model/image/map54.h"
#include "model/image/tables.h"

namespace qm54::test {

// The image of File > New for a band.
inline TCEmem NewEmem(int band = 0)
{
    TCEmem emem;
    TMap54 map;
    (void)map.Decode(emem);
    SetDefaults(emem);
    emem.Band = band;
    ApplyBandDefaults(emem, band);
    return emem;
}

inline double Low(const TCEmem& e) { return e.GetRxAdjustFreq(0).Value(); }
inline double High(const TCEmem& e) { return e.GetRxAdjustFreq(3).Value(); }

// A programming of random values that the grid can show and take: frequencies on the raster
// within the band, one tone kind a side, choices from their lists, inhibited transmits.
inline TCEmem RandomProgramming(std::mt19937& random)
{
    TCEmem emem = NewEmem(static_cast<int>(random() % 2));
    emem.ChannelStep = static_cast<int>(random() % 2);
    auto pick = [&random](int n) { return static_cast<int32_t>(random() % static_cast<unsigned>(n)); };
    // A frequency as the grid stores a typed one: on the raster, cut to whole kHz, and shown
    // again as the same text (a cut can move a point of one raster onto the other's nearest).
    auto frequency = [&](double low, double high) {
        double f = SnapFrequency(emem.ChannelStep, low + (high - low) * (pick(100000) / 100000.0));
        for (int k = 0; k < 3; ++k) f = CellKhzFrequency(SnappedFrequencyText(emem.ChannelStep, f));
        return f;
    };
    for (int i = 0; i < ChannelCount; ++i) {
        TChannel& ch = emem.Channels.Items(i);
        ch.InUse = i == 0 ? 1 : pick(2);
        ch.RxFreq.SetValue(frequency(Low(emem), High(emem)));
        ch.TxFreq.SetValue(frequency(emem.GetTxAdjustFreq(0).Value(), emem.GetTxAdjustFreq(3).Value()));
        DeriveSplitFlags(ch);
        for (const int c : {GridCol::Wide, GridCol::ClockShift, GridCol::NsqMode, GridCol::CourtesyBlip,
                            GridCol::ReverseBurst, GridCol::DcsType, GridCol::DcsDecodeType, GridCol::IdMode,
                            GridCol::ActionMode, GridCol::BaseTot, GridCol::BaseGuard, GridCol::Lockout,
                            GridCol::TxPower, GridCol::TotMute, GridCol::RptTot, GridCol::TotBeep,
                            GridCol::RptHangTime, GridCol::RptGuardTime}) {
            int count = 0;
            while (!OptionName(ColumnAt(c).Parameter, count).empty()) ++count;
            ch.*ColumnAt(c).Field = pick(count);
        }
        ch.NsqLevel = pick(256);
        ch.SetDecodeDcs(0, pick(2));
        ch.SetDecodeTone(0, ch.GetDecodeDcs(0) ? pick(DcsCount) : pick(CtcssCount));
        ch.SetEncodeDcs(0, pick(2));
        ch.SetEncodeTone(0, ch.GetEncodeDcs(0) ? pick(DcsCount) : pick(CtcssCount));
        ch.SetSlotUsed(0, ch.GetDecodeDcs(0) || ch.GetDecodeTone(0) || ch.GetEncodeDcs(0) || ch.GetEncodeTone(0));
        ch.TxInhibit = pick(4) == 0 ? 1 : 0;
    }
    return emem;
}

}  // namespace qm54::test
