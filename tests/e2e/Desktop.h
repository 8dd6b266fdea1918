#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

struct xcb_connection_t;

using XWindow = quint32;

// A private virtual display (Xvfb), optionally with a window manager, and the real program
// running on it. Input goes in through xdotool as a user's keys and clicks; what the
// program shows is read back from the X server, and what it writes from its files.
// Every wait polls with a deadline; nothing sleeps for a fixed time.
class Desktop
{
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    // Each returns false and sets error() when it cannot do its part.
    bool startDisplay();
    bool startWindowManager();
    // Starts the program (or another that behaves as it does: a window titled "Larkspire" that
    // touches $LARKSPIRE_READY_FILE once shown) with arguments, and waits for its main window
    // and its first rendered preview.
    bool startProgram(const QStringList &arguments = {},
                      const QString &program = QStringLiteral(LARKSPIRE_PROGRAM));
    // Starts the program as startProgram() does, and returns once it runs, waiting for nothing
    // it shows.
    bool launchProgram(const QStringList &arguments, const QString &program);
    QString error() const { return m_error; }
    // The display's name, as DISPLAY takes it.
    QString display() const { return m_display; }

    QString homePath() const { return m_dir.path() + QStringLiteral("/home"); }
    // Where the program keeps its recovery copies.
    QString recoveryPath() const
    {
        return homePath() + QStringLiteral("/.local/state/larkspire/recovery");
    }
    // A folder at the front of the program's PATH, for stand-in tools.
    QString binPath() const { return m_dir.path() + QStringLiteral("/bin"); }
    QProcess &program() { return m_program; }
    // What the program printed (the browser engine is talkative).
    QString logPath() const;
    XWindow mainWindow() const { return m_main; }

    // The program's visible top-level windows whose title matches the regular expression.
    QList<XWindow> windows(const QString &titlePattern) const;
    // Waits for a visible window with a matching title that is not in except.
    std::optional<XWindow> waitForWindow(const QString &titlePattern,
                                         const QList<XWindow> &except = {},
                                         int timeoutMs = 20000) const;
    bool waitUntilGone(XWindow window, int timeoutMs = 20000) const;
    bool waitForFocus(XWindow window, int timeoutMs = 20000) const;
    bool isViewable(XWindow window) const;
    QRect geometry(XWindow window) const;

    // Keys as xdotool names them ("ctrl+a", "Return"), and typed text.
    bool keys(const QStringList &names) const;
    bool type(const QString &text) const;
    // A click at a point of a window's client area, in pixels.
    bool click(XWindow window, QPoint at) const;
    // Turns the wheel down by clicks notches with the pointer at a point of a window's client
    // area.
    bool wheel(XWindow window, QPoint at, int clicks) const;
    // Asks the window to close, as its close box does.
    bool requestClose(XWindow window) const;
    // The WM_NORMAL_HINTS flags the program set on the window.
    std::optional<quint32> normalHintsFlags(XWindow window) const;

    bool screenshot(const QString &path) const;
    // How many pixels of the whole display have this colour (0xRRGGBB); -1 when the display
    // cannot be read.
    qint64 pixelsOfColour(quint32 rgb) const;

    // Presses and releases the key with this X keycode, as the keyboard does (XTest), then
    // asks the window a _NET_WM_PING and waits for its answer: the window answers once it
    // has handled the events before it. Returns the milliseconds from key to answer, or a
    // negative number when no answer came.
    double keyAndWait(XWindow window, quint8 keycode) const;

    // The preview file's contents, or an empty optional when it cannot be read.
    std::optional<QByteArray> preview() const;

private:
    QString run(const QString &program, const QStringList &args, bool *ok = nullptr) const;
    bool fail(const QString &why);

    QTemporaryDir m_dir;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_wm;
    QProcess m_program;
    xcb_connection_t *m_xcb = nullptr;
    XWindow m_main = 0;
    mutable bool m_listening = false; // for the root window's changes
    QString m_error;
};
