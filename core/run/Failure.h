#pragma once

#include <QString>

// An entry that a run, or its undoing, could not handle, and the reason.
struct Failure
{
    QString name;
    QString reason;
};
