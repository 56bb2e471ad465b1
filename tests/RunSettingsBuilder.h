#pragma once

// A run's settings said as what the run does, in the panel's own order:
//   runSettings().renameTo("p").from(1).groupBy(Grouping::Extension)
// rather than field by field, so that a test reads as its case and a
// field the panel sets with another (the count as typed) is never left out.

#include "core/run/RunSettings.h"

#include <cstdint>

namespace testing {

class RunSettingsBuilder
{
public:
    // The base name replaced by `base`, followed by the number.
    RunSettingsBuilder &renameTo(const QString &base)
    {
        m_settings.replaceBase = true;
        m_settings.newBase = base;
        return *this;
    }
    // The base name kept and a number put `where`.
    RunSettingsBuilder &numbered(NumberPosition where)
    {
        m_settings.numbering = true;
        m_settings.position = where;
        return *this;
    }
    // The first number.
    RunSettingsBuilder &from(std::int64_t first)
    {
        m_settings.start = first;
        return *this;
    }
    // The numbers' width, zero-padded.
    RunSettingsBuilder &digits(int width)
    {
        m_settings.digits = width;
        return *this;
    }
    // The text that follows the number.
    RunSettingsBuilder &afterNumber(const QString &text)
    {
        m_settings.afterNumber = text;
        return *this;
    }
    // The extension field on, holding `extension` (empty: no extension).
    RunSettingsBuilder &extension(const QString &extension)
    {
        m_settings.newExtensionOn = true;
        m_settings.newExtension = extension;
        return *this;
    }
    // Sorted into folders by `grouping`; `count` characters of the name or
    // entries a folder, as the field would show it.
    RunSettingsBuilder &groupBy(Grouping grouping, int count = 0)
    {
        m_settings.makeFolders = true;
        m_settings.grouping = grouping;
        m_settings.count = count;
        m_settings.countAsTyped = QString::number(count);
        return *this;
    }
    // Numbered again in each folder once the entries are there.
    RunSettingsBuilder &numberPerFolder()
    {
        m_settings.order = FolderOrder::NumberPerFolder;
        return *this;
    }
    // Deletes the entries whose `field` stands in `relation` to `text`.
    RunSettingsBuilder &deleteWhen(DeleteField field, const QString &text,
                                   DeleteRelation relation = DeleteRelation::Equals)
    {
        m_settings.deleteOn = true;
        m_settings.deleteField = field;
        m_settings.deleteText = text;
        m_settings.deleteRelation = relation;
        return *this;
    }

    RunSettings settings() const { return m_settings; }
    operator RunSettings() const { return m_settings; }

private:
    RunSettings m_settings;
};

// Settings that change nothing, to be said step by step.
inline RunSettingsBuilder runSettings()
{
    return {};
}

} // namespace testing
