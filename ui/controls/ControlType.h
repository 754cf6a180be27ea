#pragma once

/*
    The control builder's type codes (ContainerBuilder::createContainer): what a design asks the
    builder to make for one parameter. Designs store the numbers and tests pass them as they are,
    so a code never changes its number; `none` (a description that builds nothing) is the only one
    below 0 and `count` is one past the last.
*/
namespace ControlType
{
enum : int
{
    none = -1,
    verticalSlider = 0,
    doubleSlider = 1,
    knob = 2,
    waveformKnob = 3,
    onOff = 4,
    onOffGroup = 5,
    bitFlags = 6,
    pushButton = 7,
    pad = 8,
    timeStopPad = 9,
    springBackPad = 10,
    filterPad = 11,
    doubleFilter = 12,
    radio = 13,
    meter = 14,
    lamp = 15,
    dropdown = 16,
    oscilloscope = 17,
    granulizer = 18,
    stepSequencer = 19,
    curveSequencer = 20,
    waveshaper = 21,
    phaser = 22,
    modeGroup = 23,
    envelope = 24,
    firefly = 25,
    wavetable = 26,
    tableWaveshaper = 27,
    simpleCurve = 28,
    compressor = 29,
    multibandCompressor = 30,
    doubleCompressor = 31,
    sampleView = 32,
    count = 33
};
} // namespace ControlType
