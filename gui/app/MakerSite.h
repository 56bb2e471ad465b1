#pragma once

#include <QString>

// The maker's web site: the about box's link, the Help menu's two pages.
namespace maker {
inline const QString homePage = QStringLiteral("https://www.pelloran.example/");
inline const QString userGuide = homePage + QStringLiteral("userguide.html");
} // namespace maker
