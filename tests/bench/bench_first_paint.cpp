// A large page as the user sees it arrive: the real program started on a virtual display with
// the page, timed until the page's own colour is on the display, against a bare browser view
// loading the same file, started and watched the same way in the same run. The page's last
// image comes from a slow web server, so its load finishes well after its text is in, as a
// page with a slow resource or script does.
#include "BenchUtil.h"
#include "Desktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr quint32 kPageColour = 0xccddee;
// Enough of the colour to be paragraphs of the page, not a stray pixel.
constexpr qint64 kPaintedPixels = 20000;
constexpr int kStarts = 3;
constexpr int kSlowAnswerMs = 4000;

// A web server on its own thread that answers every request after kSlowAnswerMs.
class SlowServer
{
public:
    SlowServer()
        : m_thread(QThread::create([this] {
              QTcpServer server;
              server.listen(QHostAddress::LocalHost);
              QObject::connect(&server, &QTcpServer::newConnection, [&server] {
                  while (QTcpSocket *socket = server.nextPendingConnection()) {
                      QTimer::singleShot(kSlowAnswerMs, socket, [socket] {
                          socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                        "Connection: close\r\n\r\n");
                          socket->disconnectFromHost();
                      });
                  }
              });
              m_port = server.serverPort();
              QEventLoop loop;
              loop.exec();
          }))
    {
        m_thread->start();
        while (m_port == 0)
            QThread::msleep(5);
    }
    ~SlowServer()
    {
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
    quint16 port() const { return m_port; }

private:
    std::atomic<quint16> m_port{0};
    QThread *m_thread;
};

// The milliseconds from the program's start to the page's colour on the display; negative
// when it never came.
double firstPaint(const QString &program, const QString &page)
{
    Desktop desktop;
    if (!desktop.startDisplay() || !desktop.startWindowManager()) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop.error()));
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    if (!desktop.launchProgram({page}, program)) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop.error()));
        return -1;
    }
    while (clock.elapsed() < 120000) {
        if (desktop.pixelsOfColour(kPageColour) >= kPaintedPixels)
            return double(clock.elapsed());
        QThread::msleep(10);
    }
    return -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() || v.front() < 0 ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const SlowServer slow;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QByteArray page = "<!DOCTYPE html><html><head><title>page</title></head><body>\n";
    for (int i = 0; page.size() < 2 * 1024 * 1024; ++i)
        page += "<p style=\"background: #ccddee\">Paragraph " + QByteArray::number(i) +
                " of a long page, with text enough to wrap in the preview.</p>\n";
    page += "<img src=\"http://127.0.0.1:" + QByteArray::number(slow.port()) +
            "/slow.png\"></body></html>\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(page) != page.size())
        return 1;
    f.close();
    std::vector<double> ours;
    std::vector<double> floor;
    for (int i = 0; i < kStarts; ++i) {
        ours.push_back(firstPaint(QStringLiteral(LARKSPIRE_PROGRAM), path));
        floor.push_back(firstPaint(QStringLiteral(BARE_WEBVIEW), path));
    }
    const double o = median(ours);
    const double b = median(floor);
    if (o < 0 || b < 0) {
        std::printf("preview_first_paint_2MB failed: the page never showed\n");
        return 0;
    }
    bench::report("preview_first_paint_2MB", o, b);
    return 0;
}
