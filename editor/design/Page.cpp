#include "editor/design/Page.h"

#include "editor/design/Section.h"

#include <algorithm>
#include <map>

PageEntry::PageEntry (Section* sectionIn, float widthWeightIn, int rowIn, float heightWeightIn, int anchorEntryIn)
    : section (sectionIn), widthWeight (widthWeightIn), row (rowIn), heightWeight (heightWeightIn),
      anchorEntry (anchorEntryIn)
{}

Page::Page (std::vector<PageEntry> entriesIn, std::string nameIn)
    : entries (std::move (entriesIn)), name (std::move (nameIn))
{
    std::map<int, float> rowWidths, rowHeights;
    for (const auto& entry : entries)
    {
        if (entry.section != nullptr)
            addAndMakeVisible (*entry.section);

        rowWidths[entry.row] += entry.widthWeight;
        const auto smallest = rowHeights.find (entry.row);
        if (smallest == rowHeights.end())
            rowHeights[entry.row] = entry.heightWeight;
        else
            smallest->second = std::min (smallest->second, entry.heightWeight);
    }

    for (const auto& [row, width] : rowWidths)
        maxRowWidth = std::max (maxRowWidth, width);
    for (const auto& [row, height] : rowHeights)
        heightSum += height;
}

Page::~Page() = default;

void Page::resized()
{
    // Weights that sum to nothing would make every share infinite; such a page lays out nothing.
    if (! (maxRowWidth > 0.0f) || ! (heightSum > 0.0f))
        return;

    const auto W = (float) getWidth(), H = (float) getHeight();
    float x = 0.0f, y = 0.0f;
    int currentRow = 0;
    std::vector<float> leftEdges, bottomEdges;

    for (const auto& entry : entries)
    {
        if (entry.row != currentRow)
        {
            // The anchor's bottom edge is absolute, so it places any row, not just the second,
            // directly under its anchor. An anchor not yet placed starts the row at the left,
            // under everything so far.
            const auto anchor = (size_t) entry.anchorEntry;
            if (entry.anchorEntry >= 0 && anchor < leftEdges.size())
            {
                x = leftEdges[anchor];
                y = bottomEdges[anchor];
            }
            else
            {
                x = 0.0f;
                y = bottomEdges.empty() ? 0.0f : *std::max_element (bottomEdges.begin(), bottomEdges.end());
            }
            currentRow = entry.row;
        }

        const float w = W * entry.widthWeight / maxRowWidth;
        const float h = H * entry.heightWeight / heightSum;
        if (entry.section != nullptr)
            entry.section->setBounds ((int) x, (int) y, (int) w, (int) h);

        leftEdges.push_back (x);
        bottomEdges.push_back (y + h);
        x += w;
    }
}
