// The main window over a network port: Upload, Download and the alignment mode through a real
// ser2net in front of qm54-sim, the TLS port set up in File > Configure with its CA file, and the
// server killed in the middle of an Upload (the message, no hang).
#include "../e2e/ser2net_process.h"
#include "main_test_support.h"
#include "sim_test_support.h"

#include "model/storage/datafile.h"
#include "ui/dialogs/config_dialog.h"
#include "ui/main/channel_grid.h"
#include "ui/service/alignment_window.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace qm54;
using namespace qm54::test;

namespace {

bool RunOpenssl(const QStringList& arguments)
{
    QProcess openssl;
    openssl.start(QStringLiteral("/usr/bin/openssl"), arguments);
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

// A CA and a server certificate for 127.0.0.1 signed by it, in folder.
bool MakeCertificates(const QString& folder)
{
    const QDir d(folder);
    QFile ext(d.filePath("server.ext"));
    if (!ext.open(QIODevice::WriteOnly)) return false;
    ext.write("subjectAltName=IP:127.0.0.1\n");
    ext.close();
    return RunOpenssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=site CA",
                       "-keyout", d.filePath("ca.key"), "-out", d.filePath("ca.pem")}) &&
           RunOpenssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=site", "-keyout",
                       d.filePath("server.key"), "-out", d.filePath("server.csr")}) &&
           RunOpenssl({"x509", "-req", "-days", "2", "-in", d.filePath("server.csr"), "-CA", d.filePath("ca.pem"),
                       "-CAkey", d.filePath("ca.key"), "-CAcreateserial", "-extfile", d.filePath("server.ext"),
                       "-out", d.filePath("server.pem")});
}

StartOptions NetworkOptions(MainFixture& f, const std::string& url, const QStringList& arguments = {})
{
    StartOptions options = f.Options(arguments);
    options.Today = "20101231";
    options.PortDevice = QString::fromStdString(url);
    options.Timing.CompletePauseMs = 0;
    options.Timing.EndPauseMs = 0;
    options.Timing.AlignPauseMs = 50;
    return options;
}

void ClickOk(QDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    buttons->button(QDialogButtonBox::Ok)->click();
}

}  // namespace

class NetworkPortTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (qm54test::Ser2netProgram().empty()) QSKIP("ser2net is not installed (scripts/install-deps)");
    }

    void uploadDownloadAndTheAlignmentModeOverRfc2217()
    {
        MainFixture f;
        qm54e2e::TempFolder dir;
        Simulator sim;
        QVERIFY(sim.Start(f.folder.path(), {"--band", "vhf"}));
        qm54test::Ser2netProcess server(dir, sim.link.toStdString());
        QVERIFY(server.Ready());
        {
            TfrmMain w(NetworkOptions(f, server.Url()));
            w.show();
            w.RadioUpload();
            QCOMPARE(f.prompter.texts, std::vector<std::string>{"Upload is completed"});
            w.Grid()->ActivateCell(0, GridCol::Wide);
            f.prompter.answers = {MsgResult::No};  // "Do you want to save the file?"
            w.RadioDownload();
            QCOMPARE(f.prompter.texts.back(), std::string("Download is verified"));
            TCEmem written;
            TMap54 map;
            bool saveAllowed = true;
            QVERIFY(LoadDataFile(sim.saved.toStdString(), written, map, f.prompter, saveAllowed));
            QVERIFY(written.Channels == w.Emem().Channels);
            QVERIFY(w.close());
        }
        StartOptions options = NetworkOptions(f, server.Url(), {"-M"});
        options.AskPassword = [](QWidget*) { return std::optional<QString>(QStringLiteral("tidewater-71")); };
        TfrmMain w(options);
        w.show();
        bool sawWindow = false;
        WhenModal<TfrmAlignment>([&](TfrmAlignment& window) {
            sawWindow = true;
            window.Switch(AlignSwitch::RxOn)->click();
            window.findChild<QPushButton*>("btnOK")->click();
        });
        w.findChild<QAction*>("miAlign1")->trigger();
        QVERIFY(sawWindow);
        QVERIFY(w.isEnabled());
        QVERIFY2(sim.Log().contains("# align RX on"), qPrintable(sim.Log()));
    }

    // File > Configure takes a TLS port with its CA file: the test-open connects without a word,
    // the CA file is kept in the settings file, and Upload runs over it. With another CA file the
    // test-open says why the server is refused.
    void aTlsPortIsConfiguredWithItsCaFile()
    {
        MainFixture f;
        qm54e2e::TempFolder dir;
        QVERIFY(MakeCertificates(f.folder.path()));
        const std::string ca = f.Path("ca.pem").toStdString();
        Simulator sim;
        QVERIFY(sim.Start(f.folder.path(), {"--band", "vhf"}));
        qm54test::Ser2netProcess server(dir, sim.link.toStdString(), true,
                                        {f.Path("server.key").toStdString(), f.Path("server.pem").toStdString()});
        QVERIFY(server.Ready());
        const std::string address = "127.0.0.1:" + std::to_string(server.Port());
        TfrmMain w(NetworkOptions(f, "/dev/ttyS0"));
        w.show();
        for (const std::string& caFile : {f.Path("server.pem").toStdString(), ca}) {
            f.prompter.texts.clear();
            bool plainWithoutCa = false;
            bool tlsWithCa = false;
            QString caShown;
            WhenModal<TfrmConfig>([&](TfrmConfig& config) {
                caShown = config.CaFileField()->text();
                config.List()->setCurrentIndex(config.List()->findText(QString::fromLatin1(TfrmConfig::NetworkEntry())));
                config.NetworkAddress()->setText(QString::fromStdString(address));
                config.NetworkKind()->setCurrentIndex(0);
                plainWithoutCa = !config.CaFileField()->isEnabled();
                config.NetworkKind()->setCurrentIndex(config.NetworkKind()->findText("RFC 2217 over TLS"));
                tlsWithCa = config.CaFileField()->isEnabled();
                config.CaFileField()->setText(QString::fromStdString(caFile));
                ClickOk(config);
            });
            w.FileConfigure();
            QVERIFY(plainWithoutCa);
            QVERIFY(tlsWithCa);
            // Opened again, the dialog shows the CA file chosen before.
            if (caFile == ca) QCOMPARE(caShown, f.Path("server.pem"));
            QCOMPARE(w.PortDevice(), QString::fromStdString("rfc2217+tls://" + address));
            if (caFile != ca) {
                QCOMPARE(f.prompter.texts, std::vector<std::string>{"Problem on COM port"});
                QVERIFY2(f.prompter.details.back().rfind("TLS refused: the certificate of " + address +
                                                             " is not trusted", 0) == 0,
                         f.prompter.details.back().c_str());
                QTest::qWait(200);  // the server closes its device before the next client
            }
        }
        QVERIFY2(f.prompter.texts.empty(), f.prompter.details.empty() ? "" : f.prompter.details.back().c_str());
        QTest::qWait(200);
        w.RadioUpload();
        QCOMPARE(f.prompter.texts, std::vector<std::string>{"Upload is completed"});
        QVERIFY(w.close());
        QVERIFY2(f.ReadText("QM54Win.ini").contains(QByteArray::fromStdString("TLSCA=" + ca)),
                 f.ReadText("QM54Win.ini").constData());
    }

    // ser2net killed while the window reads: the Upload ends within seconds with its message and
    // the reason, the window enabled again.
    void aServerKilledMidUploadEndsItWithTheMessage()
    {
        MainFixture f;
        qm54e2e::TempFolder dir;
        Simulator sim;
        QVERIFY(sim.Start(f.folder.path(), {"--band", "vhf", "--baud", "9600"}));
        qm54test::Ser2netProcess server(dir, sim.link.toStdString());
        QVERIFY(server.Ready());
        TfrmMain w(NetworkOptions(f, server.Url()));
        w.show();
        QElapsedTimer sinceKill;
        auto* watch = new QTimer(&w);
        QObject::connect(watch, &QTimer::timeout, [&] {
            if (sim.Log().size() < 2000) return;
            watch->stop();
            server.Kill();
            sinceKill.start();
        });
        watch->start(10);
        w.RadioUpload();
        QVERIFY(sinceKill.isValid());
        QVERIFY2(sinceKill.elapsed() < 3000, qPrintable(QString::number(sinceKill.elapsed())));
        QCOMPARE(f.prompter.texts, std::vector<std::string>{"Upload error"});
        QVERIFY2(f.prompter.details.back().find("the server closed the connection") != std::string::npos,
                 f.prompter.details.back().c_str());
        QVERIFY(w.isEnabled());
        QVERIFY(!w.Modified());
    }
};

QTEST_MAIN(NetworkPortTest)
#include "network_port_test.moc"
