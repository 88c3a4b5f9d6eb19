// The channel file of a common open-source programming tool for radios: a header row with
// Location, Frequency, Duplex, Offset, Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity,
// RxDtcsCode, CrossMode, Mode and more. Each row describes a radio, so the repeater's channel is
// its mirror: the repeater transmits where the radio listens and receives where it transmits,
// decodes what the radio sends and encodes what the radio squelches on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/channels/channel_csv.h"
#include "model/channels/csv.h"

namespace qm54 {

// Whether a header row is that tool's.
bool IsForeignHeader(const std::vector<std::string>& header);

// Maps records (the header first) onto a copy of result.Channels, mirrored: Frequency is the
// transmit frequency, Frequency +/- Offset (or the "split" Offset) the receive frequency; the
// radio's sent tone is slot 0's decode, its squelch tone the encode; FM and NFM are wide and
// narrow. A row of duplex "off" (a radio that only listens) is a channel receiving on Frequency
// with its transmit inhibited and decoding the tone the radio squelches on. Rows go to the
// channels their Location names when every row names a different channel from 1 to 16, else to
// channels 1 to 16 in order. A column or value with no place here goes to result.Report; a row
// whose frequencies do not fit, or a simplex row unless options ask for it, leaves its channel
// as it was.
void ImportForeignRows(const std::vector<CsvRecord>& records, const TCEmem& emem,
                       const ChannelImportOptions& options, ChannelImport& result);

// The short name of channel number in the radios' file: the data file's base name (fileName may
// be a path; letters raised, only letters and digits kept, "CH" when none are left) cut so that
// "-" and the number follow within ForeignNameLength characters.
inline constexpr std::size_t ForeignNameLength = 8;
std::string ForeignChannelName(std::string_view fileName, int number);

// The channels in use as the tool's file for the radios that work through the repeater, one
// row a channel, the mirror of the import: Frequency the transmit frequency (as the grid shows
// it on the raster of emem's channel step), Duplex "+" or "-"
// with the distance to the receive frequency when that is a whole number of 5 kHz up to 10 MHz,
// "split" with the receive frequency in Offset otherwise, empty when the two are equal; the tone
// mode from slot 0's decode (what the radio sends) and encode (what it squelches on); Mode FM or
// NFM; TStep the finest step Frequency lies on. A channel with its transmit inhibited is a
// radio that only listens ("off") on the receive frequency, squelching on the decode tone.
std::string ExportForeignCsv(const TChannels& channels, const TCEmem& emem, std::string_view fileName);

}  // namespace qm54
