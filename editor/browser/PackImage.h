#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <functional>

class PresetDirectory;

/*  A pack's picture, read from the bytes of its "packImage.png".

    Only PNG is read, and through libpng's own simple reader, which keeps libpng's errors to
    itself. The framework's reader, built against the system libpng, returns from libpng's error
    callback, which libpng requires never to return: a damaged picture (a bad row filter, a
    chunk that fails its CRC, a cut-off file) then jumps into a stack frame that is gone and
    crashes the host. A picture wider or taller than `maxSide` is refused from its header,
    before a pixel is decoded, so a header that claims millions of pixels costs nothing.
*/
namespace PackImage
{
    /** The largest width and height read, in pixels. The browser shows a pack's picture in a
        square of 114 pixels at the editor's scale (the factory pictures are 96 by 96); this
        leaves room for the largest scale and a sharp display. */
constexpr unsigned int maxSide = 1024;

    /** The picture as the browser draws it (premultiplied ARGB), or an invalid image, with a
        log line naming the pack, when the bytes are not a readable PNG within `maxSide`. */
juce::Image decode (const void* data, size_t size, const juce::String& packName);

    /** The picture known by `key`, made by `decodeOnce` the first time any instance in the
        process asks for it and shared by every instance after that (an invalid picture is kept
        too: the same bytes fail the same way). Only for bytes that never change while the
        process runs, the module's own resources: every plug-in instance would otherwise decode
        the same pictures into fresh memory (the USER picture alone is 480 by 480 pixels, about
        0.9 MB). The pixels are never written once made, so instances on any thread may draw
        them at once; the lock guards only the table, and is not held while decoding. */
juce::Image shared (const juce::String& key, const std::function<juce::Image()>& decodeOnce);

    /** A directory's picture as the browser shows it: its bytes decoded once for the process,
        under its key when the bytes have one, else under the bytes themselves (an archive a
        test or a fuzzer hands in); an invalid image when it has none or they are unreadable. */
juce::Image of (const PresetDirectory& directory);
}
