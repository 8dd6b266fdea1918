#include "TestPlatform.h"
#include "app/LivePreview.h"
#include "app/PlainTextPane.h"
#include "app/frmMain.h"
#include "platform/Platform.h"
#include "platform/WebEnginePreview.h"

#include <QEventLoop>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    QEventLoop loop;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

// The main window with the real browser view, shown; loaded follows the view's loads.
struct PreviewWindow
{
    QTemporaryDir dir;
    TestPlatform fakes;
    std::unique_ptr<frmMain> window =
        std::make_unique<frmMain>(fakes.withWebEngine, dir.path() + QStringLiteral("/larkspire"));
    QWebEnginePage *page = fakes.webPreview->view()->page();
    QSignalSpy loaded{page, &QWebEnginePage::loadFinished};

    PreviewWindow() { window->show(); }
};

} // namespace

class WebPreviewTest : public QObject
{
    Q_OBJECT
private slots:
    void previewRendersThePageAndFollowsEdits();
    void refreshesWhileLoadingDoNotQueue();
};

void WebPreviewTest::previewRendersThePageAndFollowsEdits()
{
    PreviewWindow w;
    auto &window = w.window;
    QWebEnginePage *page = w.page;
    QSignalSpy &loaded = w.loaded;
    QVERIFY(loaded.wait(30000));
    QVERIFY(loaded.first().first().toBool());
    QVERIFY(evaluate(page, QStringLiteral("document.body.innerText"))
                .toString()
                .contains(QStringLiteral("Welcome to Larkspire")));

    // A long page, scrolled to the bottom, stays at the bottom when a refresh reloads it.
    QString longPage;
    for (int i = 0; i < 400; ++i)
        longPage += QStringLiteral("<p>line %1</p>\r\n").arg(i);
    window->auto_update_on->click();
    loaded.clear();
    window->txtWrite().setText(longPage + QStringLiteral("<p>caf\u00e9 end</p>"));
    QVERIFY(loaded.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, QStringLiteral("document.body.innerText"))
                                 .toString()
                                 .contains(QStringLiteral("caf\u00e9 end")),
                             10000);
    evaluate(page, QStringLiteral("window.scrollTo(0, document.body.scrollHeight)"));
    const int scrolled = evaluate(page, QStringLiteral("window.scrollY")).toInt();
    QVERIFY(scrolled > 1000);

    loaded.clear();
    window->txtWrite().setSelStart(window->txtWrite().text().size());
    window->txtWrite().setSelText(QStringLiteral("<p>typed</p>"));
    QVERIFY(loaded.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, QStringLiteral("document.body.innerText"))
                                 .toString()
                                 .contains(QStringLiteral("typed")),
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(page, QStringLiteral("window.scrollY")).toInt() >= scrolled - 50, 10000);
    window.reset(); // the view goes before the application
}

void WebPreviewTest::refreshesWhileLoadingDoNotQueue()
{
    // Keys typed into a large page with Auto Update on, at a fast typist's pace: a refresh
    // that replaces a load still under way ends it, so the loads do not queue up one per
    // key, and the last text shows. Nothing in the editor waits for the view.
    PreviewWindow w;
    auto &window = w.window;
    QWebEnginePage *page = w.page;
    QSignalSpy &loaded = w.loaded;
    QVERIFY(loaded.wait(30000));
    QString big;
    for (int i = 0; i < 40000; ++i)
        big += QStringLiteral("<p class=\"row\">Line %1 of the page, <b>bold</b></p>\n").arg(i);
    PlainTextPane &pane = window->txtWrite();
    pane.setText(big);
    window->auto_update_on->click();
    pane.setSelStart(pane.length());
    loaded.clear();
    constexpr int keys = 12;
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(&pane.widget(), char('a' + i));
        QTest::qWait(50); // the time between two keys
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        !loaded.isEmpty() && loaded.last().first().toBool() && !page->isLoading(), 60000);
    QVERIFY2(loaded.size() < keys / 2, qPrintable(QString::number(loaded.size())));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, QStringLiteral("document.body.innerText"))
                                 .toString()
                                 .endsWith(QStringLiteral("abcdefghijkl")),
                             10000);
    window.reset();
}

QTEST_MAIN(WebPreviewTest)
#include "tst_web_preview.moc"
