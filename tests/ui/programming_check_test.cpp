// The check of the programming in the main window, against qm54-sim: Radio > Download asks
// "Download anyway?" with No the default (Enter and a closed box send nothing, Yes downloads),
// and File > Check Programming lists the problems or says there are none.
#include "main_test_support.h"
#include "sim_test_support.h"

#include "model/storage/datafile.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace qm54;
using namespace qm54::test;

namespace {

const char* const kTxOnRx = "Channel 1: transmits on its own receive frequency, 161.00000 MHz";

// The defaults with channel 1 transmitting on its own receive frequency, saved as name.
QString WriteTxOnRx(MainFixture& f, const QString& name)
{
    TCEmem emem;
    TMap54 map;
    SetDefaults(emem);
    emem.Channels.Items(0).TxFreq = emem.Channels.Items(0).RxFreq;
    SaveDataFile(f.Path(name).toStdString(), emem, map, f.prompter);
    return f.Path(name);
}

// The window opened on file, its port the simulator's; no narrow-banding check, no pauses.
StartOptions Options(MainFixture& f, const Simulator& sim, const QString& file)
{
    StartOptions options = f.Options({file});
    options.Today = "20101231";
    options.PortDevice = sim.link;
    options.Timing.CompletePauseMs = 0;
    options.Timing.EndPauseMs = 0;
    return options;
}

bool SentAnything(const Simulator& sim) { return sim.Log().contains(QStringLiteral("rx ")); }

}  // namespace

class ProgrammingCheckTest : public QObject {
    Q_OBJECT

private slots:
    void downloadAsksWithNoTheDefault();
    void downloadGoesOnOnlyForYes();
    void checkProgrammingOnDemand();
};

// The window's own message box: the question names the problem, No is its default, and Enter
// leaves the repeater untouched.
void ProgrammingCheckTest::downloadAsksWithNoTheDefault()
{
    MainFixture f;
    Simulator sim;
    QVERIFY(sim.Start(f.folder.path()));
    StartOptions options = Options(f, sim, WriteTxOnRx(f, "txonrx.Q54"));
    options.Messages = nullptr;
    TfrmMain w(options);
    w.show();

    QString text, title, defaultButton;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        text = box->text();
        title = box->windowTitle();
        if (box->defaultButton() != nullptr) defaultButton = box->defaultButton()->text().remove('&');
        QTest::keyClick(box, Qt::Key_Return);
    });
    w.RadioDownload();
    QVERIFY2(text.contains(QString::fromUtf8(kTxOnRx)), qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral("Download anyway?")));
    QCOMPARE(title, QStringLiteral("Download"));
    QCOMPARE(defaultButton, QStringLiteral("No"));
    QVERIFY(!SentAnything(sim));
    QVERIFY(w.isEnabled());
}

void ProgrammingCheckTest::downloadGoesOnOnlyForYes()
{
    MainFixture f;
    Simulator sim;
    QVERIFY(sim.Start(f.folder.path()));
    TfrmMain w(Options(f, sim, WriteTxOnRx(f, "txonrx.Q54")));
    w.show();

    for (const MsgResult answer : {MsgResult::Closed, MsgResult::No}) {
        f.prompter.texts.clear();
        f.prompter.answers = {answer};
        w.RadioDownload();
        QCOMPARE(f.prompter.texts.size(), size_t(1));
        QVERIFY(f.prompter.Saw("Download anyway?"));
        QVERIFY(!SentAnything(sim));
    }

    f.prompter.texts.clear();
    f.prompter.answers = {MsgResult::Yes};
    w.RadioDownload();
    QVERIFY(f.prompter.Saw("Download anyway?"));
    QVERIFY(f.prompter.Saw("Download is completed"));
    QVERIFY(SentAnything(sim));
    TCEmem written;
    TMap54 map;
    bool saveAllowed = true;
    QVERIFY(LoadDataFile(sim.saved.toStdString(), written, map, f.prompter, saveAllowed));
    QCOMPARE(written.Channels.Items(0).TxFreq.ScaledTrunc(3), 161000);
}

void ProgrammingCheckTest::checkProgrammingOnDemand()
{
    MainFixture f;
    TfrmMain w(f.Options({WriteTxOnRx(f, "txonrx.Q54")}));
    w.show();
    auto* entry = w.findChild<QAction*>(QStringLiteral("miCheckProgramming"));
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->text(), QStringLiteral("Check Pro&gramming"));

    entry->trigger();
    QCOMPARE(f.prompter.texts,
             std::vector<std::string>{std::string("The programming has these problems:\r\n") + kTxOnRx + "\r\n"});

    f.dialogs.openAnswers = {f.Path("clean.Q54")};
    TCEmem clean;
    TMap54 map;
    SetDefaults(clean);
    QVERIFY(SaveDataFile(f.Path("clean.Q54").toStdString(), clean, map, f.prompter));
    w.FileOpen();
    f.prompter.texts.clear();
    entry->trigger();
    QCOMPARE(f.prompter.texts, std::vector<std::string>{"The programming has no problems."});
}

QTEST_MAIN(ProgrammingCheckTest)
#include "programming_check_test.moc"
