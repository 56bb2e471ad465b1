#pragma once

#include <QString>

// The maker's web address as the about box's link writes it; the link and
// the Help menu open the home page shipped with the program (HelpPages.h).
namespace maker {
inline const QString siteAddress = QStringLiteral("https://www.pelloran.example/");
} // namespace maker
