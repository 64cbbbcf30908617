// Writes the two mix-settings dialog forms (DialogMixCh.ui, DialogMixI.ui):
// a matrix of 160 and 120 cells whose names, places and default texts come
// from the tables below. Regenerate with
// `cmake --build <dir> --target mix_dialog_forms` and commit the output.
//
// Usage: quendral_mixdialogformgen <DialogMixCh.ui> <DialogMixI.ui>
#include <QSaveFile>
#include <QString>
#include <QXmlStreamWriter>
#include <cstdio>

namespace {

// Used as the maximum width of the title bar, so only its height is fixed, at 30.
constexpr int kUnbounded = 16777215;

// By channel: source rows (caption, icon, header y).
struct Source {
    // UTF-8 text, turned into a QString with fromUtf8 when it is written.
    const char *caption;
    // A file name under :/images/, which Writer::icon joins to the path.
    const char *icon;
    // Top of the row button in the absolutely placed by-channel form. The by-source form places
    // rows through a grid and leaves this 0.
    int y;
};
// Rows are sources and columns are outputs; row index k becomes button btnMCH_(k+1).
constexpr int kChRows = 10;
constexpr int kChColumns = 16;
// Order matters: entry k gives the caption, icon and y of button btnMCH_(k+1) and of cells
// M(k+1)_CH_n.
const Source kChSources[kChRows] = {
    {"高电平1", "mainvol.png", 63},           {"高电平2", "mainvol.png", 103},
    {"高电平3", "mainvol.png", 143},          {"高电平4", "mainvol.png", 183},
    {"低电平左", "AuxCabel.png", 223},        {"低电平右", "AuxCabel.png", 262},
    {"蓝牙左", "online_bt.png", 302},         {"蓝牙右", "online_bt.png", 343},
    {"播放器左", "home_local_seff.png", 383}, {"播放器右", "home_local_seff.png", 423},
};

// By source: rows of the mixer page's cells.
constexpr int kSrcRows = 12;
// Twelve source rows by ten columns in the by-source form.
constexpr int kSrcColumns = 10;
const Source kSrcSources[kSrcRows] = {
    {"高电平1", "mainvol.png", 0},  {"高电平2", "mainvol.png", 0},  {"高电平3", "mainvol.png", 0},
    {"高电平4", "mainvol.png", 0},  {"高电平5", "mainvol.png", 0},  {"高电平6", "mainvol.png", 0},
    {"高电平7", "mainvol.png", 0},  {"高电平8", "mainvol.png", 0},  {"高电平9", "mainvol.png", 0},
    {"高电平10", "mainvol.png", 0}, {"蓝牙左", "online_bt.png", 0}, {"蓝牙右", "online_bt.png", 0},
};

// Both indices are one-based as passed: cell(1, 1) gives M1_CH_1. The two writers pass them
// differently, one adding 1 to zero-based loops and the other looping from 1.
QString cell(int row, int column) { return QStringLiteral("M%1_CH_%2").arg(row).arg(column); }
QString rowButton(int row) { return QStringLiteral("btnMCH_%1").arg(row); }
QString columnLabel(int column) { return QStringLiteral("lbch_%1").arg(column); }

// Thin wrapper over QXmlStreamWriter that writes the element shapes of a Qt Designer form. open
// and openItem leave an element open, and each needs one close, which callers must balance by
// hand.
class Writer {
public:
    explicit Writer(QIODevice *out) : x(out)
    {
        x.setAutoFormatting(true);
        // Indents each nesting level by one space.
        x.setAutoFormattingIndent(1);
    }

    // Opens the ui root and names the form class. end must follow once the top widget is closed.
    void begin(const char *cls)
    {
        x.writeStartDocument();
        x.writeStartElement("ui");
        x.writeAttribute("version", "4.0");
        x.writeTextElement("class", cls);
    }
    // Writes the customwidgets block with one or two promoted classes, then closes ui. It assumes
    // every element opened since begin has been closed.
    void end(const char *customClass, const char *customHeader, const char *custom2 = nullptr,
             const char *header2 = nullptr)
    {
        x.writeStartElement("customwidgets");
        custom(customClass, customHeader);
        if (custom2)
            custom(custom2, header2);
        x.writeEndElement();
        x.writeEmptyElement("resources");
        x.writeEmptyElement("connections");
        x.writeEndElement(); // ui
        x.writeEndDocument();
    }
    // Leaves the element open for properties and children.
    void open(const char *kind, const char *cls, const QString &name)
    {
        x.writeStartElement(kind);
        x.writeAttribute("class", cls);
        x.writeAttribute("name", name);
    }
    void close() { x.writeEndElement(); }
    // A grid cell. The overload without arguments is for box layouts, which take items in order.
    void openItem(int row, int column)
    {
        x.writeStartElement("item");
        x.writeAttribute("row", QString::number(row));
        x.writeAttribute("column", QString::number(column));
    }
    void openItem() { x.writeStartElement("item"); }
    // A geometry property. Like the other property writers, it opens the property, writes one
    // value element and closes both.
    void rect(int px, int py, int w, int h)
    {
        prop("geometry");
        x.writeStartElement("rect");
        x.writeTextElement("x", QString::number(px));
        x.writeTextElement("y", QString::number(py));
        x.writeTextElement("width", QString::number(w));
        x.writeTextElement("height", QString::number(h));
        x.writeEndElement();
        x.writeEndElement();
    }
    void size(const char *name, int w, int h)
    {
        prop(name);
        x.writeStartElement("size");
        x.writeTextElement("width", QString::number(w));
        x.writeTextElement("height", QString::number(h));
        x.writeEndElement();
        x.writeEndElement();
    }
    void string(const char *name, const QString &text)
    {
        prop(name);
        x.writeTextElement("string", text);
        x.writeEndElement();
    }
    void number(const char *name, int n)
    {
        prop(name);
        x.writeTextElement("number", QString::number(n));
        x.writeEndElement();
    }
    void boolean(const char *name, bool b)
    {
        prop(name);
        x.writeTextElement("bool", b ? "true" : "false");
        x.writeEndElement();
    }
    void set(const char *name, const char *value)
    {
        prop(name);
        x.writeTextElement("set", value);
        x.writeEndElement();
    }
    // Writes the full path both as normaloff and as the iconset's own text, then fixes the icon
    // size at 20×20. For example, "mainvol.png" becomes ":/images/mainvol.png".
    void icon(const char *file)
    {
        const QString path = QStringLiteral(":/images/") + QLatin1String(file);
        prop("icon");
        x.writeStartElement("iconset");
        x.writeTextElement("normaloff", path);
        x.writeCharacters(path);
        x.writeEndElement();
        x.writeEndElement();
        size("iconSize", 20, 20);
    }
    void expanding()
    {
        prop("sizePolicy");
        x.writeStartElement("sizepolicy");
        x.writeAttribute("hsizetype", "Expanding");
        x.writeAttribute("vsizetype", "Expanding");
        x.writeTextElement("horstretch", "0");
        x.writeTextElement("verstretch", "0");
        x.writeEndElement();
        x.writeEndElement();
    }
    void pointSize(int pt)
    {
        prop("font");
        x.writeStartElement("font");
        x.writeTextElement("pointsize", QString::number(pt));
        x.writeEndElement();
        x.writeEndElement();
    }
    void margins(int l, int t, int r, int b)
    {
        number("leftMargin", l);
        number("topMargin", t);
        number("rightMargin", r);
        number("bottomMargin", b);
    }

private:
    // Opens a property element and leaves it open, so every caller must close it after writing the
    // value.
    void prop(const char *name)
    {
        x.writeStartElement("property");
        x.writeAttribute("name", name);
    }
    // Declares a promoted class as a QWidget container with the header that defines it.
    void custom(const char *cls, const char *header)
    {
        x.writeStartElement("customwidget");
        x.writeTextElement("class", cls);
        x.writeTextElement("extends", "QWidget");
        x.writeTextElement("header", header);
        x.writeTextElement("container", "1");
        x.writeEndElement();
    }

    QXmlStreamWriter x;
};

// A fixed 870×505 dialog. The two preset buttons and the ten row buttons are placed absolutely.
// The cells sit in a grid inside a 771-pixel-wide scroll area whose content is 2019 wide, so the
// 16 columns scroll sideways.
void writeByChannel(Writer &w)
{
    w.begin("DialogMixCh");
    w.open("widget", "QDialog", "DialogMixCh");
    w.rect(0, 0, 870, 505);
    w.size("minimumSize", 870, 505);
    w.size("maximumSize", 870, 505);
    w.string("windowTitle", QStringLiteral("合频设置"));

    const struct {
        const char *name;
        const char *caption;
        int x;
    } presets[] = {{"btnA", "主动输入", 330}, {"btnN", "被动输入", 500}};
    for (const auto &p : presets) {
        w.open("widget", "QPushButton", p.name);
        w.rect(p.x, 10, 80, 30);
        w.string("text", QString::fromUtf8(p.caption));
        w.close();
    }
    for (int k = 0; k < kChRows; ++k) {
        w.open("widget", "QPushButton", rowButton(k + 1));
        // Row buttons sit left of the scroll area, at x 5, each at its source's y, so they line up
        // with the grid rows only through those numbers.
        w.rect(5, kChSources[k].y, 87, 30);
        w.string("text", QString::fromUtf8(kChSources[k].caption));
        w.icon(kChSources[k].icon);
        w.close();
    }

    w.open("widget", "QScrollArea", "scrollArea");
    w.rect(90, 50, 771, 451);
    w.string("styleSheet", QStringLiteral("background-color:#00000000;border-width:0px;"));
    w.boolean("widgetResizable", true);
    w.open("widget", "QWidget", "scrollAreaWidgetContents");
    w.rect(0, 0, 2019, 432);
    w.open("layout", "QGridLayout", "gridLayout");
    w.margins(9, 0, 0, 0);
    w.number("horizontalSpacing", 6);
    w.number("verticalSpacing", 0);
    // Column-major order: for each output column, the ten cells fill grid rows 0–9 and the CH
    // label takes row 10. M3_CH_5, for example, sits at grid row 2, column 4.
    for (int c = 0; c < kChColumns; ++c) {
        for (int k = 0; k < kChRows; ++k) {
            w.openItem(k, c);
            w.open("widget", "UIMixChItem", cell(k + 1, c + 1));
            w.size("minimumSize", 120, 30);
            w.size("maximumSize", 120, 30);
            // The first close ends the widget; the second ends its grid item.
            w.close();
            w.close();
        }
        w.openItem(kChRows, c);
        w.open("widget", "QLabel", columnLabel(c + 1));
        w.size("minimumSize", 120, 23);
        w.size("maximumSize", 120, 23);
        // The caption is one-based: column 0 reads CH-1.
        w.string("text", QStringLiteral("CH-%1").arg(c + 1));
        w.set("alignment", "Qt::AlignCenter");
        w.close();
        w.close();
    }
    w.close(); // gridLayout
    w.close(); // scrollAreaWidgetContents
    w.close(); // scrollArea
    w.close(); // dialog
    // Only UIMixChItem is promoted in this form.
    w.end("UIMixChItem", "unshown/UIMixChItem.h");
}

// A resizable dialog in a vertical layout. A fixed-height title bar comes first, then a group box
// whose grid holds the row buttons in column 0, the cells in columns 1–10 and the captions in the
// last row.
void writeBySource(Writer &w)
{
    w.begin("DialogMixI");
    w.open("widget", "QDialog", "DialogMixI");
    w.rect(0, 0, 1046, 497);
    w.size("minimumSize", 1040, 440);
    w.string("windowTitle", QStringLiteral("Dialog"));
    w.open("layout", "QVBoxLayout", "verticalLayout");
    w.number("spacing", 0);
    w.margins(0, 0, 0, 0);

    w.openItem();
    w.open("widget", "UIDialogTitleBar", "titleBar");
    w.size("minimumSize", 0, 30);
    w.size("maximumSize", kUnbounded, 30);
    w.close();
    w.close();

    w.openItem();
    w.open("widget", "QGroupBox", "gbCon");
    w.expanding();
    w.size("minimumSize", 1041, 461);
    w.string("title", QString());
    w.open("layout", "QGridLayout", "gridLayout");
    w.margins(12, 15, 12, 12);
    // One-based loop: row r goes to grid row r − 1, so rowButton(1) lands at (0, 0).
    for (int r = 1; r <= kSrcRows; ++r) {
        w.openItem(r - 1, 0);
        w.open("widget", "QPushButton", rowButton(r));
        w.expanding();
        w.size("minimumSize", 87, 30);
        w.string("text", QString::fromUtf8(kSrcSources[r - 1].caption));
        w.icon(kSrcSources[r - 1].icon);
        w.close();
        w.close();
    }
    // Cell (r, c) lands at grid (r − 1, c), because column 0 holds the buttons: M1_CH_1 sits at
    // (0, 1).
    for (int c = 1; c <= kSrcColumns; ++c)
        for (int r = 1; r <= kSrcRows; ++r) {
            w.openItem(r - 1, c);
            w.open("widget", "UIMixItemI", cell(r, c));
            w.size("minimumSize", 87, 30);
            w.close();
            w.close();
        }
    // An empty label fills the corner of the caption row, below the row buttons.
    w.openItem(kSrcRows, 0);
    w.open("widget", "QLabel", "label");
    w.expanding();
    w.size("minimumSize", 87, 30);
    w.string("text", QString());
    w.close();
    w.close();
    for (int c = 1; c <= kSrcColumns; ++c) {
        w.openItem(kSrcRows, c);
        w.open("widget", "QLabel", columnLabel(c));
        w.size("minimumSize", 87, 30);
        w.pointSize(13);
        // No dash here, unlike the by-channel form: column 1 reads CH1.
        w.string("text", QStringLiteral("CH%1").arg(c));
        w.set("alignment", "Qt::AlignCenter");
        w.close();
        w.close();
    }
    w.close(); // gridLayout
    w.close(); // gbCon
    // Closes the vertical-layout item opened before gbCon.
    w.close(); // item
    w.close(); // verticalLayout
    w.close(); // dialog
    // Two classes are promoted here, so both pairs are passed.
    w.end("UIDialogTitleBar", "common/UIDialogTitleBar.h", "UIMixItemI", "mixer/UIMixItemI.h");
}

bool writeFile(const char *path, void (*body)(Writer &))
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
    // leaves the old form in place.
    QSaveFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return false;
    }
    Writer w(&file);
    body(w);
    // The result reports whether the rename onto the target succeeded. A failed open has already
    // printed its message and returned false.
    return file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <DialogMixCh.ui> <DialogMixI.ui>\n", argv[0]);
        return 2;
    }
    // && stops early: if the first file fails, the second is not written. The exit code is 0 only
    // when both files commit, 1 on a write failure and 2 on wrong usage.
    return writeFile(argv[1], writeByChannel) && writeFile(argv[2], writeBySource) ? 0 : 1;
}
