// Radio > Compare with Repeater... against qm54-sim over a pseudo-terminal: the differences
// listed, the open data left as they were, and Cancel during the read.
#include "main_test_support.h"
#include "sim_test_support.h"

#include "model/storage/datafile.h"
#include "ui/dialogs/compare_dialog.h"
#include "ui/main/radio_window.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <pty.h>
#include <unistd.h>

using namespace qm54;
using namespace qm54::test;

namespace {

StartOptions SimulatorOptions(MainFixture& f, const QString& port)
{
    StartOptions options = f.Options();
    options.Today = "20101231";
    options.PortDevice = port;
    options.Timing.CompletePauseMs = 0;
    options.Timing.EndPauseMs = 0;
    return options;
}

// Takes the rows of the compare window once it opens (the read pumps events before it does),
// then closes it.
void TakeRowsWhenShown(QStringList& rows)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &rows] {
        auto* compare = qobject_cast<TfrmCompare*>(QApplication::activeModalWidget());
        if (compare == nullptr) return;
        for (int i = 0; i < compare->List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = compare->List()->topLevelItem(i);
            rows << item->text(0) + ": " + item->text(1) + " | " + item->text(2);
        }
        compare->reject();
        poll->deleteLater();
    });
    poll->start(50);
}

}  // namespace

class RepeaterCompareTest : public QObject {
    Q_OBJECT

private slots:
    void aPlantedDifferenceIsListedAndTheOpenDataStay()
    {
        MainFixture f;
        qputenv("XDG_DATA_HOME", f.Path("data").toUtf8());
        qputenv("XDG_STATE_HOME", f.Path("state").toUtf8());
        Simulator sim;
        QVERIFY(sim.Start(f.folder.path()));
        TfrmMain w(SimulatorOptions(f, sim.link));
        w.show();
        // The window's data as the repeater holds them, then one setting planted in the repeater.
        w.RadioUpload();
        QVERIFY(f.prompter.Saw("Upload is completed"));
        f.prompter.texts.clear();
        w.findChild<QAction*>("miCompareRepeater")->trigger();
        QCOMPARE(f.prompter.texts, std::vector<std::string>{"The open data and the repeater are the same."});

        TCEmem planted = w.Emem();
        planted.BaseTot = 5;
        TMap54 map;
        QVERIFY(SaveDataFile(f.Path("planted.Q54").toStdString(), planted, map, f.prompter));
        Simulator other;
        QTemporaryDir otherFolder;
        QVERIFY(other.Start(otherFolder.path(), {"--image", f.Path("planted.Q54")}));
        TfrmMain v(SimulatorOptions(f, other.link));
        v.show();
        const TCEmem before = v.Emem();
        const bool modified = v.Modified();
        f.prompter.texts.clear();
        QStringList rows;
        TakeRowsWhenShown(rows);
        v.findChild<QAction*>("miCompareRepeater")->trigger();
        QVERIFY2(rows.contains(QStringLiteral("BaseTot: 3.0 Min | 2.5 Min")), qPrintable(rows.join('\n')));
        QVERIFY(f.prompter.texts.empty());  // no "Upload is completed": nothing was taken
        QVERIFY(v.Emem() == before);
        QCOMPARE(v.Modified(), modified);
        QVERIFY(v.isEnabled());
    }

    void cancelDuringTheRead()
    {
        // A pseudo-terminal with nobody behind it: the start request is never answered.
        int master = -1, slave = -1;
        char name[256] = {};
        QCOMPARE(openpty(&master, &slave, name, nullptr, nullptr), 0);
        MainFixture f;
        TfrmMain w(SimulatorOptions(f, QString::fromLocal8Bit(name)));
        w.show();
        const TCEmem before = w.Emem();
        bool cancelled = false;
        QTimer::singleShot(300, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* radio = qobject_cast<TfrmRadio*>(top);
                if (!radio || !radio->isVisible()) continue;
                radio->CancelButton()->click();
                cancelled = true;
            }
        });
        w.RadioCompare();  // a compare window would be modal and hold the test
        QVERIFY(cancelled);
        QVERIFY(f.prompter.texts.empty());
        QVERIFY(w.Emem() == before);
        QVERIFY(!w.Modified());
        QVERIFY(w.isEnabled());
        close(slave);
        close(master);
    }
};

QTEST_MAIN(RepeaterCompareTest)
#include "repeater_compare_test.moc"
