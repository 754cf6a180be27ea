#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

class Section;

/** One section on a page: its share of the page width within its row and of the page height. A
    new row begins under the entry at `anchorEntry`. */
struct PageEntry
{
    PageEntry (Section* section, float widthWeight, int row = 0, float heightWeight = 1.0f, int anchorEntry = 0);

    Section* section; // not owned
    float widthWeight;
    int row;
    float heightWeight;
    int anchorEntry;
};

/*
    One page of the editor: its sections laid out side by side by width weight, row by row.
    Layout is a function of the page's size alone: each section gets W x widthWeight / maxRowWidth
    by H x heightWeight / heightSum, placed at the running left edge, every edge truncated to whole
    pixels. A later row starts at the left edge and under the bottom edge of its anchor entry.

    The page does not own its sections; the design does, and keeps them alive as long as the page.
    Message thread only.
*/
class Page : public juce::Component
{
public:
    Page (std::vector<PageEntry> entries, std::string name);
    ~Page() override;

    void resized() override;

    std::vector<PageEntry> entries;
    std::string name;
    float maxRowWidth = 0.0f; // the largest sum of width weights over one row
    float heightSum = 0.0f;   // the sum over rows of each row's smallest height weight

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};
