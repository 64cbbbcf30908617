// Writes the mixer page form (UIMMIX.ui): 29 source rows of 16 cells, a label
// button per row and a header bar. Every object name, size and default text
// comes from the tables below; the form is regenerated with
// `cmake --build <dir> --target mixer_form` and committed.
//
// Usage: quendral_mixerformgen <output .ui file>
#include <QSaveFile>
#include <QString>
#include <QXmlStreamWriter>
#include <cstdio>

namespace {

// Must match the 29 by 16 matrix that UIMMIX declares. Names below are 1-based, so the last cell
// written is M29_CH_16.
constexpr int kRows = 29;
constexpr int kColumns = 16;
// This is Qt's largest widget size (QWIDGETSIZE_MAX), which the form format uses for a dimension
// with no limit. Here it leaves the header bar's width free while its height stays fixed.
constexpr int kUnbounded = 16777215;

// Default text of each row label, row 1 first. The page replaces them with
// its own captions; these only show in the designer.
const char *const kRowDefault[kRows] = {
    "高电平1",        "高电平2",        "高电平3",        "高电平4",        "高电平5",
    "高电平6",        "高电平7",        "高电平8",        "高电平9",        "高电平10",
    "高电平11",       "高电平12",       "高电平13",       "高电平14",       "高电平15",
    "高电平16",       "低电平左",       "低电平右",       "蓝牙左",         "蓝牙右",
    "数字左",         "数字右",         "天空声道前左",   "天空声道前右",   "天空声道中置",
    "天空声道左环绕", "天空声道右环绕", "天空声道左超低", "天空声道右超低",
};

// Rows whose layout sets its spacing (6); the others keep the style's.
bool rowSetsSpacing(int row) { return row == 8 || row == 29; }

// Width and height of a size property, passed braced as {w, h} at each call.
struct Size {
    int w;
    int h;
};

// Margins in the order openLayout writes the four margin properties: left, top, right, bottom.
struct Margins {
    int left, top, right, bottom;
};

// The one naming rule of the matrix: row i (source i - 1), column j
// (output j - 1).
QString rowBox(int i) { return QStringLiteral("gbMixCh_%1").arg(i); }
QString rowLabel(int i) { return QStringLiteral("btnMCH_%1").arg(i); }
QString rowLayout(int i) { return QStringLiteral("hlMixCh_%1").arg(i); }
// Both numbers are 1-based, so cell(3, 2) gives M3_CH_2, which is source 2 on output 1.
QString cell(int i, int j) { return QStringLiteral("M%1_CH_%2").arg(i).arg(j); }
// header(j) and the OUT text written for it both use j, so column j is headed OUT j.
QString header(int j) { return QStringLiteral("lbch_%1").arg(j); }

// Writes the whole form through one QXmlStreamWriter. Most helpers open elements and leave them
// open, so the callers' writeEndElement calls, in reverse order, decide the nesting. One close too
// few or too many shifts every element after it.
class Form {
public:
    // The writer writes into the device but does not own it, so main keeps the file open for the
    // whole write.
    explicit Form(QIODevice *out) : x(out)
    {
        // Each element goes on its own line, indented one space per level.
        x.setAutoFormatting(true);
        x.setAutoFormattingIndent(1);
    }

    // The root UIMMIX widget holds a vertical layout with a single item, gbCon. UIMixItemI is then
    // declared as a custom widget with its header, so the generated code can include it for the
    // cells.
    void write()
    {
        x.writeStartDocument();
        x.writeStartElement("ui");
        x.writeAttribute("version", "4.0");
        x.writeTextElement("class", "UIMMIX");

        // The top widget carries the same name as the class element, UIMMIX.
        open("widget", "QWidget", "UIMMIX");
        rect("geometry", 0, 0, 1260, 558);
        // The width is held at the designed 1260 while the height may shrink to 350, below the 558
        // of the geometry.
        size("minimumSize", {1260, 350});
        string("windowTitle", "Form");
        // The layout and its single item stay open here and are closed only after container() has
        // written gbCon into them.
        openLayout("QVBoxLayout", "verticalLayout_2", 0, {0, 0, 0, 0});
        item();
        container();
        x.writeEndElement(); // item
        x.writeEndElement(); // layout
        x.writeEndElement(); // widget

        x.writeStartElement("customwidgets");
        x.writeStartElement("customwidget");
        x.writeTextElement("class", "UIMixItemI");
        x.writeTextElement("extends", "QWidget");
        x.writeTextElement("header", "mixer/UIMixItemI.h");
        // Marks UIMixItemI as a container widget in the form.
        x.writeTextElement("container", "1");
        x.writeEndElement();
        x.writeEndElement();
        x.writeEmptyElement("resources");
        x.writeEmptyElement("connections");
        x.writeEndElement(); // ui
        x.writeEndDocument();
    }

private:
    // gbCon: the scroll area with the matrix, then the header bar.
    void container()
    {
        open("widget", "QGroupBox", "gbCon");
        policy("Expanding", "Expanding");
        size("minimumSize", {500, 461});
        string("title", "");
        // Unlike the root layout, gbCon's layout keeps a 3 to 6 pixel border around the scroll
        // area and header bar.
        openLayout("QVBoxLayout", "verticalLayout", 0, {3, 6, 3, 3});

        item();
        open("widget", "QScrollArea", "scrollArea");
        boolean("widgetResizable", true);
        open("widget", "QWidget", "scrollAreaWidgetContents");
        // This is the size of the scroll contents at design time. Because the scroll area is
        // widgetResizable, it sizes the contents itself at run time.
        rect("geometry", 0, 0, 1239, 1142);
        // Spacing 18 separates the 29 row boxes.
        openLayout("QVBoxLayout", "verticalLayout_3", 18, {0, 0, 0, 0});
        // Rows go out in order 1 to 29, each inside its own layout item, which is closed right
        // after row() returns.
        for (int i = 1; i <= kRows; ++i) {
            item();
            row(i);
            x.writeEndElement();
        }
        x.writeEndElement(); // layout
        x.writeEndElement(); // scrollAreaWidgetContents
        x.writeEndElement(); // scrollArea
        x.writeEndElement(); // item

        item();
        headerBar();
        x.writeEndElement();

        x.writeEndElement(); // layout
        x.writeEndElement(); // gbCon
    }

    // Writes one source row: a group box whose horizontal layout holds the label button first and
    // then the 16 cells, each in its own item.
    void row(int i)
    {
        open("widget", "QGroupBox", rowBox(i));
        string("title", "");
        // A spacing of -1 makes openLayout write no spacing property. With rowSetsSpacing, only
        // rows 8 and 29 get spacing 6.
        openLayout("QHBoxLayout", rowLayout(i), rowSetsSpacing(i) ? 6 : -1, {6, 0, 6, 0});
        item();
        open("widget", "QPushButton", rowLabel(i));
        policy("Expanding", "Expanding");
        size("minimumSize", {120, 20});
        size("maximumSize", {100, 200});
        // kRowDefault is 0-based, so row 1 takes entry 0.
        string("text", QString::fromUtf8(kRowDefault[i - 1]));
        x.writeEndElement();
        x.writeEndElement();
        for (int j = 1; j <= kColumns; ++j) {
            item();
            // Cells carry no property but their size bounds; what they show comes from UIMixItemI
            // at run time.
            open("widget", "UIMixItemI", cell(i, j));
            size("minimumSize", {60, 20});
            size("maximumSize", {600, 200});
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement(); // layout
        x.writeEndElement(); // row box
    }

    // Writes the bar under the scroll area. A corner box comes first, given the row label's size
    // bounds, then one label per column with the cells' 60 to 600 width bounds.
    void headerBar()
    {
        open("widget", "QGroupBox", "gbOutCh");
        size("minimumSize", {0, 60});
        // Equal minimum and maximum heights fix the bar at 60, while the width has no upper limit.
        size("maximumSize", {kUnbounded, 60});
        string("title", "");
        openLayout("QHBoxLayout", "hlOutCh", 6, {9, 6, 9, 3});

        item();
        open("widget", "QGroupBox", "groupBox");
        size("minimumSize", {120, 20});
        size("maximumSize", {100, 200});
        string("title", "");
        // The corner layout holds, in order, a spacer, the caption label, the selection button and
        // another spacer.
        openLayout("QHBoxLayout", "hlCorner", 2, {3, 6, 3, 3});
        item();
        spacer({20, 20});
        x.writeEndElement();
        item();
        open("widget", "QLabel", "lbCol");
        policy("Expanding", "Expanding");
        size("minimumSize", {46, 20});
        size("maximumSize", {46, 200});
        string("text", QStringLiteral("同轴"));
        set("alignment", "Qt::AlignRight|Qt::AlignTrailing|Qt::AlignVCenter");
        x.writeEndElement();
        x.writeEndElement();
        item();
        // The object name ties this button to UIMMIX's on_btnOCSelect_clicked slot through Qt's
        // name-based slot connection.
        open("widget", "QPushButton", "btnOCSelect");
        size("minimumSize", {28, 28});
        size("maximumSize", {28, 28});
        string("text", "");
        x.writeEndElement();
        x.writeEndElement();
        item();
        spacer({15, 20});
        x.writeEndElement();
        x.writeEndElement(); // corner layout
        x.writeEndElement(); // groupBox
        x.writeEndElement(); // item

        for (int j = 1; j <= kColumns; ++j) {
            item();
            open("widget", "QLabel", header(j));
            size("minimumSize", {60, 20});
            size("maximumSize", {600, 200});
            property("font");
            x.writeStartElement("font");
            x.writeTextElement("family", QStringLiteral("微软雅黑"));
            x.writeTextElement("pointsize", "11");
            x.writeEndElement();
            x.writeEndElement();
            string("text", QStringLiteral("OUT%1").arg(j));
            set("alignment", "Qt::AlignCenter");
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement(); // layout
        x.writeEndElement(); // gbOutCh
    }

    // Opens an element with class and name attributes and leaves it open. Each call needs a
    // matching writeEndElement.
    void open(const char *tag, const QString &cls, const QString &name)
    {
        x.writeStartElement(tag);
        x.writeAttribute("class", cls);
        x.writeAttribute("name", name);
    }

    // A negative spacing omits the property, so the layout keeps the style's spacing. All four
    // margins are always written.
    void openLayout(const char *cls, const QString &name, int spacing, Margins m)
    {
        open("layout", cls, name);
        if (spacing >= 0)
            number("spacing", spacing);
        number("leftMargin", m.left);
        number("topMargin", m.top);
        number("rightMargin", m.right);
        number("bottomMargin", m.bottom);
    }

    void item() { x.writeStartElement("item"); }

    // Unlike the widget helpers, this writes a complete spacer element and closes it here.
    void spacer(Size hint)
    {
        x.writeStartElement("spacer");
        property("orientation");
        x.writeTextElement("enum", "Qt::Horizontal");
        x.writeEndElement();
        property("sizeType");
        x.writeTextElement("enum", "QSizePolicy::Expanding");
        x.writeEndElement();
        size("sizeHint", hint);
        x.writeEndElement();
    }

    // Opens a property element named name. The value goes inside it, and whoever called property()
    // closes it.
    void property(const char *name)
    {
        x.writeStartElement("property");
        x.writeAttribute("name", name);
    }

    void number(const char *name, int v)
    {
        property(name);
        x.writeTextElement("number", QString::number(v));
        x.writeEndElement();
    }

    void boolean(const char *name, bool v)
    {
        property(name);
        x.writeTextElement("bool", v ? "true" : "false");
        x.writeEndElement();
    }

    void string(const char *name, const QString &v)
    {
        property(name);
        // An empty value is written as a self-closing string element instead of an empty text
        // element.
        if (v.isEmpty())
            x.writeEmptyElement("string");
        else
            x.writeTextElement("string", v);
        x.writeEndElement();
    }

    void set(const char *name, const char *v)
    {
        property(name);
        x.writeTextElement("set", v);
        x.writeEndElement();
    }

    void size(const char *name, Size s)
    {
        property(name);
        x.writeStartElement("size");
        x.writeTextElement("width", QString::number(s.w));
        x.writeTextElement("height", QString::number(s.h));
        x.writeEndElement();
        x.writeEndElement();
    }

    void rect(const char *name, int left, int top, int w, int h)
    {
        property(name);
        x.writeStartElement("rect");
        x.writeTextElement("x", QString::number(left));
        x.writeTextElement("y", QString::number(top));
        x.writeTextElement("width", QString::number(w));
        x.writeTextElement("height", QString::number(h));
        x.writeEndElement();
        x.writeEndElement();
    }

    // Stretch is written as 0 in both directions.
    void policy(const char *h, const char *v)
    {
        property("sizePolicy");
        x.writeStartElement("sizepolicy");
        x.writeAttribute("hsizetype", h);
        x.writeAttribute("vsizetype", v);
        x.writeTextElement("horstretch", "0");
        x.writeTextElement("verstretch", "0");
        x.writeEndElement();
        x.writeEndElement();
    }

    QXmlStreamWriter x;
};

} // namespace

// Exits with 2 for a wrong argument count, 1 when the file cannot be opened or committed, and 0 on
// success.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <UIMMIX.ui>\n", argv[0]);
        return 2;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
    // leaves the previous form in place.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    // The temporary Form is gone by the end of this statement, after all elements are written and
    // before the commit.
    Form(&file).write();
    return file.commit() ? 0 : 1;
}
