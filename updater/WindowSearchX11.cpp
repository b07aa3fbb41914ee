#include "updater/WindowSearch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <memory>

namespace {

// Windows may vanish between listing and reading them; such errors are
// expected and must not end the program (Xlib's default handler would).
int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// A window manager wraps each client in frames; the client carries WM_STATE.
// Frames rarely nest deeper than this.
constexpr int MaxFrameDepth = 4;

struct TDisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

struct TAtoms {
    Atom NetWmName;
    Atom Utf8String;
    Atom WmState;
    Atom NetClientList;
};

QString NetWmName(Display* d, Window w, const TAtoms& atoms)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString name;
    // The length counts 32-bit units, so up to 256 KiB of title is read. Type and format are
    // checked before the bytes are taken as UTF-8.
    if (XGetWindowProperty(d, w, atoms.NetWmName, 0, 1 << 16, False, atoms.Utf8String, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == atoms.Utf8String && format == 8)
        name = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(count));
    // Xlib may hand back a buffer even when the checks above fail, so it is freed on its own
    // condition.
    if (data)
        XFree(data);
    return name;
}

QString ClassicName(Display* d, Window w, const TAtoms& atoms)
{
    XTextProperty text{};
    if (!XGetWMName(d, w, &text) || !text.value)
        return QString();
    QString name;
    const char* bytes = reinterpret_cast<const char*>(text.value);
    if (text.format == 8 && text.encoding == XA_STRING)
        name = QString::fromLatin1(bytes, qsizetype(text.nitems));
    else if (text.format == 8 && text.encoding == atoms.Utf8String)
        name = QString::fromUtf8(bytes, qsizetype(text.nitems));
    else {
        // Other encodings, such as compound text, are converted by Xlib. A positive result counts
        // characters that could not be converted and a negative one is an error, hence ">=
        // Success".
        char** list = nullptr;
        int n = 0;
        if (Xutf8TextPropertyToTextList(d, &text, &list, &n) >= Success && list && n > 0)
            name = QString::fromUtf8(list[0]);
        if (list)
            XFreeStringList(list);
    }
    XFree(text.value);
    return name;
}

bool HasTitle(Display* d, Window w, const QString& title, const TAtoms& atoms)
{
    // Either name is enough, because a program may set only one of them or set them differently.
    return NetWmName(d, w, atoms) == title || ClassicName(d, w, atoms) == title;
}

bool HasProperty(Display* d, Window w, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A length of 0 fetches no data; the type alone tells, as it stays None when the window lacks
    // the property.
    const bool found = XGetWindowProperty(d, w, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                                          &data) == Success &&
                       type != None;
    if (data)
        XFree(data);
    return found;
}

// Looks through the frames below `parent` for client windows with `title`.
bool ClientBelowHasTitle(Display* d, Window parent, const QString& title, const TAtoms& atoms, int depth)
{
    if (depth > MaxFrameDepth)
        return false;
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        const Window w = children[i];
        // A window with WM_STATE is the client itself, so its title decides and its own children
        // are not searched. Only windows without it are taken for frames and descended into.
        if (HasProperty(d, w, atoms.WmState))
            found = HasTitle(d, w, title, atoms);
        else
            found = ClientBelowHasTitle(d, w, title, atoms, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

bool ListedClientHasTitle(Display* d, Window root, const QString& title, const TAtoms& atoms)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, root, atoms.NetClientList, 0, 1 << 16, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_WINDOW && format == 32) {
        // Format-32 properties come back as an array of long, whatever its width.
        const unsigned long* windows = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = HasTitle(d, Window(windows[i]), title, atoms);
    }
    if (data)
        XFree(data);
    return found;
}

bool SearchDisplay(Display* d, const QString& title)
{
    const TAtoms atoms{XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False),
                       XInternAtom(d, "WM_STATE", False), XInternAtom(d, "_NET_CLIENT_LIST", False)};
    const Window root = DefaultRootWindow(d);

    // The managed clients, when a window manager lists them.
    if (ListedClientHasTitle(d, root, title, atoms))
        return true;

    // Every window of the root (managed or not, shown or hidden), and for the
    // frames among them the clients inside.
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        const Window w = children[i];
        // A root child is compared by its own title first, which covers unmanaged windows. The
        // descent starts at depth 1, so four levels of children below it are examined.
        found = HasTitle(d, w, title, atoms) ||
                (!HasProperty(d, w, atoms.WmState) && ClientBelowHasTitle(d, w, title, atoms, 1));
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace

bool WindowExists(const QString& title)
{
    std::unique_ptr<Display, TDisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        static bool told = false;
        if (!told) {
            std::fputs("updater: no X display; the awaited window counts as closed\n", stderr);
            told = true;
        }
        return false;
    }
    // The handler is global to the process, so the previous one is kept and put back after the
    // search.
    XErrorHandler previous = XSetErrorHandler(IgnoreXErrors);
    const bool found = SearchDisplay(display.get(), title);
    // X errors arrive asynchronously. Waiting here for the server to answer all requests makes
    // late ones reach IgnoreXErrors rather than the restored handler, which might end the program.
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    return found;
}
