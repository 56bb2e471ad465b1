#pragma once

#include <QString>

// The system's reason for an error number, in the program's own Japanese
// words for the reasons a user meets; the system's own text for the rare
// others, so that nothing is hidden.
QString systemReason(int error);
