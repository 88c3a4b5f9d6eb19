// File > Export Channels... and Import Channels... in the main window, with scripted file dialogs
// and prompter: the entries in the File menu, an export after a grid edit, an import that reaches
// the grid and marks the data modified, a refused file that changes nothing, a foreign file's
// report with the question on its simplex rows, and the export for the subscriber radios.
#include "main_test_support.h"

#include "ui/main/channel_grid.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace qm54;
using namespace qm54::test;

class ChannelCsvCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void fileMenuHoldsTheEntriesAfterSaveAs();
    void exportAfterAGridEditAndImportIntoTheGrid();
    void refusedOrCancelledImportChangesNothing();
    void foreignFileReportSaysWhatBecameOfEachRow();
    void exportForTheRadiosIsTheFileTypeChosen();
};

void ChannelCsvCommandsTest::fileMenuHoldsTheEntriesAfterSaveAs()
{
    MainFixture f;
    TfrmMain w(f.Options());
    QMenu* file = w.menuBar()->actions().first()->menu();
    QStringList texts;
    for (QAction* a : file->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    const int saveAs = static_cast<int>(texts.indexOf("Save &As"));
    QVERIFY(saveAs >= 0);
    QCOMPARE(texts.mid(saveAs + 1, 6), (QStringList{"-", "&Export Channels...", "&Import Channels...",
                                                    "Co&mpare with...", "Check Pro&gramming", "-"}));
    QCOMPARE(texts.at(saveAs + 7), QStringLiteral("&Print"));
}

void ChannelCsvCommandsTest::exportAfterAGridEditAndImportIntoTheGrid()
{
    MainFixture f;
    TfrmMain w(f.Options());
    QVERIFY(!w.Modified());
    w.Grid()->ActivateCell(0, GridCol::Wide);  // an edit not yet parsed: the export prepares first
    const QString shownWide = w.Grid()->CellText(0, GridCol::Wide);

    f.dialogs.saveAnswers = {f.Path("channels.csv")};
    w.FileExportChannels();
    QVERIFY(f.prompter.texts.empty());
    const QByteArray csv = f.ReadText("channels.csv");
    QVERIFY(csv.startsWith("Ch,In Use,Rx Freq,CTCSS,DCS,W/N,"));
    QVERIFY(csv.contains("\r\n1,yes," + w.Grid()->CellText(0, GridCol::RxFreq).toUtf8() + ",off,off," +
                         shownWide.toUtf8() + ","));
    QVERIFY(w.Modified());  // the preparation took the grid's edit

    // Channel 3 switched on with the other bandwidth and a DCS decode code.
    const QString otherWide = shownWide == "W" ? "N" : "W";
    f.WriteText("in.csv", "Ch,W/N,In Use,DCS\n3," + otherWide.toUtf8() + ",yes,023\n");
    w.Doc().ClearModified();
    f.dialogs.openAnswers = {f.Path("in.csv")};
    w.FileImportChannels();
    QVERIFY(f.prompter.texts.empty());
    QVERIFY(w.Modified());
    QCOMPARE(w.Grid()->CellText(2, GridCol::Wide), otherWide);
    QCOMPARE(w.Grid()->CellText(2, GridCol::RxDcs), QStringLiteral("023"));
    QCOMPARE(w.Grid()->CellText(2, GridCol::RxCtcss), QStringLiteral("off"));
    QCOMPARE(w.Working().Items(2).InUse, 1);
    QVERIFY(w.Emem().Channels == w.Working());
}

void ChannelCsvCommandsTest::refusedOrCancelledImportChangesNothing()
{
    MainFixture f;
    TfrmMain w(f.Options());
    const TChannels before = w.Working();
    f.WriteText("bad.csv", "Ch,W/N,TX Pwr\n1,W,Hi\n2,W,Mid\n");
    f.dialogs.openAnswers = {f.Path("bad.csv"), QString(), f.Path("missing.csv")};
    w.FileImportChannels();
    QCOMPARE(f.prompter.texts.size(), std::size_t{1});
    QVERIFY(f.prompter.Saw("line 3, column \"TX Pwr\", \"Mid\": not one of Hi, Lo"));
    QVERIFY(f.prompter.Saw("Nothing was imported."));
    QVERIFY(w.Working() == before);
    QVERIFY(!w.Modified());

    w.FileImportChannels();  // cancelled
    QCOMPARE(f.prompter.texts.size(), std::size_t{1});
    w.FileImportChannels();  // a file that is not there
    QCOMPARE(f.prompter.texts.size(), std::size_t{2});
    QVERIFY(f.prompter.Saw("could not be read"));
    QVERIFY(w.Working() == before);
    QVERIFY(!w.Modified());
}

// A row of a foreign file whose receive frequency is outside the band leaves its channel as it
// was, and the report says so; a simplex row becomes a channel only when the question is answered
// Yes.
void ChannelCsvCommandsTest::foreignFileReportSaysWhatBecameOfEachRow()
{
    MainFixture f;
    TfrmMain w(f.Options());
    const TChannels before = w.Working();
    f.WriteText("foreign.csv", "Location,Frequency,Duplex,Offset\r\n1,162.550000,,0.000000\r\n2,173.000000,+,5.000000\r\n");
    f.dialogs.openAnswers = {f.Path("foreign.csv"), f.Path("foreign.csv")};
    w.FileImportChannels();  // the question answered No
    QCOMPARE(f.prompter.texts.size(), std::size_t{2});
    QVERIFY(f.prompter.Saw("1 row(s) of the file are simplex"));
    QVERIFY(f.prompter.Saw("0 channel(s) imported, with these notes:\nline 2, column \"Duplex\", \"\": a simplex row"));
    QVERIFY(f.prompter.Saw("line 3, column \"Offset\", \"5.000000\": the receive frequency 178.00000 is outside the "
                           "band, 150.00000 to 174.00000 MHz; channel 2 left as it was\n"));
    QVERIFY(w.Working() == before);

    f.prompter.answers = {MsgResult::Yes};
    w.FileImportChannels();
    QVERIFY(f.prompter.Saw("1 channel(s) imported, with these notes:\nline 2, column \"Duplex\", \"\": a simplex row; "
                           "imported as asked"));
    QCOMPARE(w.Grid()->CellText(0, GridCol::RxFreq), QStringLiteral("162.55000"));
    QCOMPARE(w.Grid()->CellText(0, GridCol::TxFreq), QStringLiteral("162.55000"));
    QVERIFY(w.Working().Items(1) == before.Items(1));
    QVERIFY(w.Modified());
}

// The file type chosen in the save dialog picks the file: the radios' rows named after the data
// file; the real dialog offers both types and says which was chosen.
void ChannelCsvCommandsTest::exportForTheRadiosIsTheFileTypeChosen()
{
    MainFixture f;
    TfrmMain w(f.Options());
    w.Doc().SetCurrentFile(f.Path("Hill Top.q54").toStdString());
    f.dialogs.saveAnswers = {f.Path("radios.csv"), f.Path("own.csv")};
    f.dialogs.csvFormatAnswers = {ChannelCsvFormat::Radios, ChannelCsvFormat::Own};
    w.FileExportChannels();
    w.FileExportChannels();
    QVERIFY(f.prompter.texts.empty());
    const QByteArray radios = f.ReadText("radios.csv");
    QVERIFY(radios.startsWith("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                              "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"));
    const QByteArray row = "\r\n1,HILLTO-1," + w.Grid()->CellText(0, GridCol::TxFreq).toUtf8() + "0,";
    QVERIFY2(radios.contains(row), radios.constData());
    QVERIFY(f.ReadText("own.csv").startsWith("Ch,In Use,Rx Freq,"));

    QtFileDialogs real;
    QString offered;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        offered = dialog->nameFilters().join("\n");
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        dialog->selectFile(f.Path("picked.csv"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const ChannelCsvTarget picked = real.SaveChannelsCsv(&w, f.folder.path());
    QVERIFY(offered.contains("for the subscriber radios (CSV of the common open-source tool)"));
    QCOMPARE(picked.Format, ChannelCsvFormat::Radios);
    QVERIFY(picked.Path.endsWith("picked.csv"));
}

QTEST_MAIN(ChannelCsvCommandsTest)
#include "channel_csv_commands_test.moc"
