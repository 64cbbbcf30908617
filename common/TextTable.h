#pragma once

#include <QString>

// One row of the Chinese/English text table. The Chinese text is the key.
struct TranslationRow {
    QString zh;
    QString en;
};

constexpr int kTranslationRowCount = 335;

// Built once before main; read-only afterwards.
extern const TranslationRow translationTable[kTranslationRowCount];

// Returns the text for the current language (gMac.var.language): unchanged in
// Chinese; in English the first row whose Chinese text equals it, or
// "语言出错！" when no row matches.
QString translateText(const QString &text);
