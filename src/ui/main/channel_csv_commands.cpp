// The main window's channel CSV commands: File > Export Channels... and Import Channels....
// Both prepare the data as every File command does. The export writes this program's file or,
// by the file type chosen in its dialog, the file for the subscriber radios; the import goes
// through the document and says through the prompter why a file was refused, or what a foreign
// file held that has no place here, and asks whether its simplex rows are to become channels.
#include "ui/main/main_window.h"
#include "ui/common/qt_text.h"

#include "model/storage/atomic_file.h"
#include "model/channels/channel_csv.h"
#include "model/channels/csv.h"
#include "model/channels/foreign_csv.h"
#include "model/document/startup.h"
#include "model/storage/file_read.h"
#include "ui/main/main_window_support.h"

namespace qm54 {

namespace {

// Notes shown in one message box; the rest are counted.
constexpr std::size_t kShownNotes = 12;

constexpr std::string_view kSimplexQuestion =
    " row(s) of the file are simplex: the radio receives and transmits on one frequency, and a "
    "repeater channel needs two. Import them as channels receiving and transmitting on that frequency?";

std::string NoteLines(const std::vector<CsvNote>& notes)
{
    std::string text;
    for (std::size_t i = 0; i < notes.size() && i < kShownNotes; ++i) text += NoteText(notes[i]) + "\n";
    if (notes.size() > kShownNotes) text += "... and " + std::to_string(notes.size() - kShownNotes) + " more\n";
    return text;
}

}  // namespace

void TfrmMain::FileExportChannels()
{
    Prepare();
    const ChannelCsvTarget chosen = dialogs_.SaveChannelsCsv(this, ToQString(settings_.CurrentFolder));
    if (chosen.Path.isEmpty()) return;
    const std::string path = ToStdString(chosen.Path);
    const std::string dataFile = doc_.CurrentFile() == NoFileName ? std::string() : doc_.CurrentFile();
    const std::string csv = chosen.Format == ChannelCsvFormat::Radios ? ExportForeignCsv(doc_.Working(), doc_.Emem(), dataFile)
                                                                     : ExportChannelsCsv(doc_.Working(), doc_.Emem());
    const WriteResult written = AtomicWriteFile(path, csv);
    if (!written.Ok)
        ShowMessageBox(prompter_, "The channels could not be written to " + path + ": " + written.Reason, MsgKind::Error);
}

void TfrmMain::FileImportChannels()
{
    Prepare();
    const QString chosen = dialogs_.OpenChannelsCsv(this, ToQString(settings_.CurrentFolder));
    if (chosen.isEmpty()) return;
    const std::string path = ToStdString(chosen);
    const ReadResult read = ReadFileHead(path, MaxCsvBytes + 1);
    if (!read.Ok) {
        ShowMessageBox(prompter_, path + " could not be read: " + read.Reason + "\nNothing was imported.", MsgKind::Error);
        return;
    }
    ChannelImport result = ImportChannelsCsv(read.Data, doc_.Emem().Channels, doc_.Emem());
    if (result.SimplexRowsLeftOut > 0 &&
        ShowMessageBox(prompter_, std::to_string(result.SimplexRowsLeftOut) + std::string(kSimplexQuestion),
                       MsgKind::Confirmation, MsgButtons::YesNo) == MsgResult::Yes)
        result = ImportChannelsCsv(read.Data, doc_.Emem().Channels, doc_.Emem(), {.SimplexAsRepeater = true});
    if (result.Outcome == ImportOutcome::Refused) {
        ShowMessageBox(prompter_, NoteLines(result.Errors) + "Nothing was imported.", MsgKind::Error);
        return;
    }
    // The report is shown also when no row changed a channel: it says why.
    if (doc_.TakeImportedChannels(result.Channels)) {
        RememberChange("Import Channels");
        Refresh();
    }
    if (!result.Report.empty())
        ShowMessageBox(prompter_,
                       std::to_string(result.RowsImported) + " channel(s) imported, with these notes:\n" +
                           NoteLines(result.Report),
                       MsgKind::Information);
}

}  // namespace qm54
