#pragma once

#include <juce_core/juce_core.h>

/*
    The design's recurring colours, as ARGB words: `juce::Colour (Palette::accent)`. Words rather
    than colour objects, so that any static table may be built from them in any order.
*/
namespace Palette
{
constexpr juce::uint32 background = 0xff1d1d1d;
constexpr juce::uint32 accent = 0xff00b8f8;
constexpr juce::uint32 light = 0xffeee2df;
constexpr juce::uint32 green = 0xff54bd61;
constexpr juce::uint32 orange = 0xffffa600;
constexpr juce::uint32 red = 0xffff6759;
constexpr juce::uint32 yellow = 0xffffcc00;
}
