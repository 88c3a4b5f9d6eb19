// The columns of the open-source radio tool's channel file and its tone modes, shared by the
// import (foreign_csv.cpp) and the export for the radios (foreign_csv_export.cpp). A row of that
// file describes a radio: it listens on Frequency and transmits on Frequency +/- Offset (or on
// Offset itself for "split"); what it sends and what it squelches on come from Tone and CrossMode.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace qm54 {

// Every column the tool writes, in the order it writes them.
enum class Foreign {
    Location, Name, Frequency, Duplex, Offset, Tone, RTone, CTone, Dtcs, Polarity, RxDtcs, Cross,
    Mode, TStep, Skip, Power, Comment, UrCall, Rpt1Call, Rpt2Call, DvCode, Count
};
inline constexpr std::size_t ForeignColumnCount = static_cast<std::size_t>(Foreign::Count);
inline constexpr std::array<std::string_view, ForeignColumnCount> ForeignHeaders{
    "Location", "Name",     "Frequency", "Duplex",  "Offset",   "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
    "Skip",      "Power",    "Comment",  "URCALL",  "RPT1CALL", "RPT2CALL", "DVCODE"};

inline std::string_view ForeignHeader(Foreign column) { return ForeignHeaders[static_cast<std::size_t>(column)]; }

// The columns the import reads; any other column holding a value is reported.
inline constexpr std::array<Foreign, 12> ForeignReadColumns{
    Foreign::Location, Foreign::Frequency, Foreign::Duplex, Foreign::Offset, Foreign::Tone, Foreign::RTone,
    Foreign::CTone,    Foreign::Dtcs,      Foreign::Polarity, Foreign::RxDtcs, Foreign::Cross, Foreign::Mode};

enum class ToneKind { None, Ctcss, Dcs };

// One side of a radio's signalling: the kind of tone and the column that holds it.
struct ToneSide {
    ToneKind Kind = ToneKind::None;
    Foreign Column = Foreign::Count;
};

// A tone mode of the tool: what the radio sends (the repeater decodes it) and what it squelches
// on (the repeater encodes it). A mode whose two sides read the same column has one tone for both.
struct ToneMode {
    std::string_view Tone;
    std::string_view Cross;  // the CrossMode of a "Cross" row; empty otherwise
    ToneSide Sends;
    ToneSide Hears;
};

// Walked in order by the export, which takes the first mode that fits: a same-column mode only
// when the two tones are equal, so "TSQL" and "DTCS" come before the "Cross" modes, and "Tone"
// before "Tone->", which the import takes alike.
inline constexpr std::array<ToneMode, 12> ToneModes{{
    {"", "", {}, {}},
    {"Tone", "", {ToneKind::Ctcss, Foreign::RTone}, {}},
    {"TSQL", "", {ToneKind::Ctcss, Foreign::CTone}, {ToneKind::Ctcss, Foreign::CTone}},
    {"DTCS", "", {ToneKind::Dcs, Foreign::Dtcs}, {ToneKind::Dcs, Foreign::Dtcs}},
    {"Cross", "Tone->Tone", {ToneKind::Ctcss, Foreign::RTone}, {ToneKind::Ctcss, Foreign::CTone}},
    {"Cross", "DTCS->DTCS", {ToneKind::Dcs, Foreign::Dtcs}, {ToneKind::Dcs, Foreign::RxDtcs}},
    {"Cross", "Tone->DTCS", {ToneKind::Ctcss, Foreign::RTone}, {ToneKind::Dcs, Foreign::RxDtcs}},
    {"Cross", "DTCS->Tone", {ToneKind::Dcs, Foreign::Dtcs}, {ToneKind::Ctcss, Foreign::CTone}},
    {"Cross", "DTCS->", {ToneKind::Dcs, Foreign::Dtcs}, {}},
    {"Cross", "->Tone", {}, {ToneKind::Ctcss, Foreign::CTone}},
    {"Cross", "->DTCS", {}, {ToneKind::Dcs, Foreign::RxDtcs}},
    {"Cross", "Tone->", {ToneKind::Ctcss, Foreign::RTone}, {}},
}};

// The mode of a row's Tone and CrossMode texts (CrossMode counts only for "Cross").
inline std::optional<ToneMode> FindToneMode(std::string_view tone, std::string_view cross)
{
    for (const ToneMode& mode : ToneModes)
        if (mode.Tone == tone && (tone != "Cross" || mode.Cross == cross)) return mode;
    return std::nullopt;
}

}  // namespace qm54
