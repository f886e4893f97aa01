#pragma once

#include <QFont>

namespace pekorina {

// The game asks for the Windows Japanese Gothic faces by name; map them to the IPA faces that
// Debian ships. Must run before the first font or widget is made.
inline void installFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
}

// The game's standard face.
inline QFont gothicFont(double pointSize = 9, bool bold = false) {
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

// The fixed-pitch face some labels use.
inline QFont fixedGothicFont(double pointSize = 9, bool bold = false) {
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

}  // namespace pekorina
