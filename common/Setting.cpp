#include "common/Setting.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>

namespace {

QString &pathOverride()
{
    static QString path;
    return path;
}

// Far above anything the program writes (36 short texts); a larger file is
// not a settings file of ours.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

int hexDigitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// One stored value as text. Quotes group, backslash escapes as the ini files
// of earlier versions wrote them, unquoted commas join list items. A value
// that asks for deserialisation ("@Variant(", "@ByteArray(" ...) is refused.
// A text that begins with '@' is stored with a second '@', inside quotes too
// when it needs them; the earlier store wrote a text with a NUL in it as
// "@String(...)".
bool unescapeValue(const QString &in, QString *out)
{
    const QString v = in.trimmed();
    const QLatin1String textWithNul("@String(");
    if (v.startsWith(QLatin1Char('@')) && !v.startsWith(QLatin1String("@@"))
        && !v.startsWith(textWithNul))
        return false;
    QString r;
    bool quoted = false;
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char('\\') && i + 1 < v.size()) {
            const QChar e = v.at(++i);
            switch (e.unicode()) {
            case 'n': r += QLatin1Char('\n'); break;
            case 'r': r += QLatin1Char('\r'); break;
            case 't': r += QLatin1Char('\t'); break;
            case 'a': r += QChar(7); break;
            case 'b': r += QChar(8); break;
            case 'f': r += QChar(12); break;
            case 'v': r += QChar(11); break;
            case 'x': {
                int code = 0, digits = 0;
                while (digits < 4 && i + 1 < v.size()) {
                    const int d = hexDigitValue(v.at(i + 1));
                    if (d < 0)
                        break;
                    code = code * 16 + d;
                    ++digits;
                    ++i;
                }
                if (digits == 0)
                    return false;
                r += QChar(ushort(code));
                break;
            }
            default:
                if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                    int code = e.unicode() - '0';
                    for (int k = 0; k < 2 && i + 1 < v.size() && v.at(i + 1) >= QLatin1Char('0')
                         && v.at(i + 1) <= QLatin1Char('7');
                         ++k)
                        code = code * 8 + (v.at(++i).unicode() - '0');
                    r += QChar(ushort(code));
                } else {
                    r += e; // \" \\ \; \, \' \? and the like
                }
            }
        } else if (c == QLatin1Char(',') && !quoted) {
            // Hand-edited lists come back as one text, items trimmed.
            while (r.endsWith(QLatin1Char(' ')))
                r.chop(1);
            r += QLatin1Char(',');
            while (i + 1 < v.size() && v.at(i + 1) == QLatin1Char(' '))
                ++i;
        } else {
            r += c;
        }
    }
    if (quoted)
        return false;
    if (r.startsWith(QLatin1String("@@")))
        r.remove(0, 1);
    else if (r.startsWith(textWithNul) && r.endsWith(QLatin1Char(')')))
        r = r.mid(textWithNul.size(), r.size() - textWithNul.size() - 1);
    *out = r;
    return true;
}

QString escapeValue(const QString &value)
{
    QString r;
    if (value.startsWith(QLatin1Char('@')))
        r += QLatin1Char('@');
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case '\\': r += QLatin1String("\\\\"); break;
        case '"': r += QLatin1String("\\\""); break;
        case '\n': r += QLatin1String("\\n"); break;
        case '\r': r += QLatin1String("\\r"); break;
        case '\t': r += QLatin1String("\\t"); break;
        default:
            if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
                r += c;
                r += value.at(++i);
            } else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate()) {
                // controls, and half pairs that UTF-8 cannot carry
                r += QString::asprintf("\\x%04x", c.unicode());
            } else {
                r += c;
            }
        }
    }
    const bool needQuotes = r.contains(QLatin1Char(',')) || r.contains(QLatin1Char(';'))
        || r.contains(QLatin1Char('=')) || r.trimmed() != r;
    return needQuotes ? QLatin1Char('"') + r + QLatin1Char('"') : r;
}

// Reads "[section]" and "key=value" lines of UTF-8 text. Every value stays a
// text; nothing is ever deserialised.
bool parseSettings(const QByteArray &bytes, QSettings::SettingsMap *map)
{
    if (bytes.size() > kMaxFileBytes || bytes.contains('\0'))
        return false;
    QTextCodec::ConverterState state;
    const QString text =
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0)
        return false;
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return false;
            section = line.mid(1, line.size() - 2).trimmed();
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                section.clear();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return false;
        const QString key = line.left(eq).trimmed();
        QString value;
        if (key.isEmpty() || !unescapeValue(line.mid(eq + 1), &value))
            return false;
        map->insert(section.isEmpty() ? key : section + QLatin1Char('/') + key, value);
    }
    return true;
}

// Survives the trip through UTF-8 and the reader's refusal of NUL bytes.
bool storableText(const QString &s)
{
    return !s.contains(QChar::Null) && QString::fromUtf8(s.toUtf8()) == s;
}

// A name the reader takes back unchanged from "name=value": not a section,
// not a comment, no '=' inside, nothing that trimming would remove.
bool plainKeyName(const QString &name)
{
    return !name.isEmpty() && name == name.trimmed() && !name.contains(QLatin1Char('='))
        && !name.contains(QLatin1Char('\n')) && !name.startsWith(QLatin1Char('['))
        && !name.startsWith(QLatin1Char(';')) && !name.startsWith(QLatin1Char('#'))
        && storableText(name);
}

// A name the reader takes back unchanged from "[name]".
bool sectionName(const QString &name)
{
    return !name.isEmpty() && name == name.trimmed() && !name.contains(QLatin1Char('\n'))
        && name.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0 && storableText(name);
}

// The file's text for `map`, which parseSettings reads back with the same keys
// and values. A key "section/name" that cannot stand as one line goes under
// "[section]"; a key that fits neither way is left out and listed in `dropped`.
QByteArray serialiseSettings(const QSettings::SettingsMap &map, QStringList *dropped)
{
    QByteArray out = "[General]\n";
    QMap<QString, QByteArray> sections;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString &key = it.key();
        const QByteArray value = escapeValue(it.value().toString()).toUtf8();
        if (plainKeyName(key)) {
            out += key.toUtf8() + '=' + value + '\n';
            continue;
        }
        bool kept = false;
        for (int slash = key.indexOf(QLatin1Char('/')); slash >= 0 && !kept;
             slash = key.indexOf(QLatin1Char('/'), slash + 1)) {
            const QString section = key.left(slash);
            const QString name = key.mid(slash + 1);
            if (sectionName(section) && plainKeyName(name)) {
                sections[section] += name.toUtf8() + '=' + value + '\n';
                kept = true;
            }
        }
        if (!kept && dropped)
            dropped->append(key);
    }
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        out += '[' + it.key().toUtf8() + "]\n" + it.value();
    return out;
}

bool readPlainText(QIODevice &device, QSettings::SettingsMap &map)
{
    return parseSettings(device.read(kMaxFileBytes + 1), &map);
}

bool writePlainText(QIODevice &device, const QSettings::SettingsMap &map)
{
    QStringList dropped;
    const QByteArray out = serialiseSettings(map, &dropped);
    for (const QString &key : qAsConst(dropped))
        qWarning().noquote() << "settings key cannot be stored, dropped:" << key;
    return device.write(out) == out.size();
}

QSettings::Format plainTextFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), readPlainText, writePlainText);
    return format;
}

// A file we cannot read is moved out of the way once, so the program starts
// with its defaults and the user's file is kept for inspection. Returns what
// the file holds (nothing when it is missing or was set aside).
QSettings::SettingsMap setAsideIfDamaged(const QString &path)
{
    QSettings::SettingsMap map;
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return map;
    const QByteArray bytes = f.read(kMaxFileBytes + 1);
    f.close();
    if (parseSettings(bytes, &map))
        return map;
    map.clear();
    const QString aside = path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        qWarning().noquote() << "settings file unreadable, set aside as" << aside
                             << "- using defaults";
    else if (QFile::remove(path))
        qWarning().noquote() << "settings file unreadable and removed:" << path
                             << "- using defaults";
    else
        qWarning().noquote() << "settings file unreadable:" << path << "- using defaults";
    return map;
}

} // namespace

Setting::Setting(QObject *parent) : QObject(parent) {}

Setting::~Setting() = default;

QString Setting::filePath()
{
    if (!pathOverride().isEmpty())
        return pathOverride();
#ifdef Q_OS_WIN
    return QStringLiteral("C:/KALDORN/QUENDRAL/settings.ini");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/KALDORN/QUENDRAL/settings.ini");
#endif
}

void Setting::setFilePathOverride(const QString &path) { pathOverride() = path; }

void Setting::write(const QString &key, const QString &value)
{
    // Refused here, before anything changes, what the file could not give
    // back: the old value stays.
    QSettings::SettingsMap next = setAsideIfDamaged(filePath());
    next.insert(key, value);
    QStringList dropped;
    const QByteArray text = serialiseSettings(next, &dropped);
    if (dropped.contains(key)) {
        qWarning().noquote() << "settings key cannot be stored, not written:" << key;
        return;
    }
    if (text.size() > kMaxFileBytes) {
        qWarning().noquote() << "settings value too long, not written:" << key
                             << "(the file would hold" << text.size() << "bytes, at most"
                             << kMaxFileBytes << "are read)";
        return;
    }
    QSettings s(filePath(), plainTextFormat());
    s.setValue(key, value);
    s.sync();
}

QString Setting::read(const QString &key)
{
    setAsideIfDamaged(filePath());
    QSettings s(filePath(), plainTextFormat());
    return s.value(key).toString();
}

void Setting::remove(const QString &key)
{
    setAsideIfDamaged(filePath());
    QSettings s(filePath(), plainTextFormat());
    s.remove(key);
    s.sync();
}
