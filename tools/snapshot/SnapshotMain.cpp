// pexis_snapshot: a picture of the built VST3 module's editor as a host shows it.
//
// It loads the module through JUCE's VST3 hosting (as pexis_render does), opens the editor in a
// top-level window at the screen's origin, sizes it, optionally selects a page by clicking its
// page button with a real (XTest) mouse click, lets the module paint, reads the window's pixels
// back from the X server (a hosted editor draws in the module's own window, out of the host's
// reach) and writes them as a PNG.
//
// Any failure prints one line on stderr, exits non-zero and writes nothing.

#include "tools/snapshot/XScreen.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

namespace
{
    // The product editor's size when a fresh instance (no remembered size) opens it on a
    // 1920 x 1080 screen; any other editor opens at another size.
    constexpr int productWidth = 1400, productHeight = 590;

    struct Options
    {
        juce::String plugin = PEXIS_VST3_BUNDLE;
        juce::String out;
        int width = productWidth, height = productHeight;
        std::optional<int> page;
    };

    struct Failure : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    void printHelp()
    {
        std::cout <<
            "pexis_snapshot: a PNG of the built VST3 module's editor, read back from the X server\n"
            "\n"
            "  --out <file.png>     where to write the picture (required)\n"
            "  --width <px>         window width (default 1400)\n"
            "  --height <px>        window height (default 590)\n"
            "  --page <0..5>        select this page first, by clicking its page button\n"
            "  --plugin <bundle>    the .vst3 bundle to load (default: this build's)\n"
            "  --help               this text\n"
            "\n"
            "Needs an X display, e.g. xvfb-run -a --server-args=\"-screen 0 1920x1080x24\" pexis_snapshot ...\n";
    }

    int parseInt (const juce::String& flag, const juce::String& text)
    {
        if (! text.trim().containsOnly ("-0123456789") || text.trim().isEmpty())
            throw Failure ((flag + " wants a whole number, not \"" + text + "\"").toStdString());
        return text.getIntValue();
    }

    bool parseArguments (const juce::StringArray& args, Options& o)
    {
        for (int i = 1; i < args.size(); ++i)
        {
            const auto& a = args[i];
            auto next = [&]() -> juce::String
            {
                if (i + 1 >= args.size())
                    throw Failure (("missing value after " + a).toStdString());
                return args[++i];
            };

            if (a == "--help" || a == "-h") { printHelp(); return false; }
            else if (a == "--out") o.out = next();
            else if (a == "--plugin") o.plugin = next();
            else if (a == "--width") o.width = parseInt (a, next());
            else if (a == "--height") o.height = parseInt (a, next());
            else if (a == "--page") o.page = parseInt (a, next());
            else throw Failure (("unknown option " + a + " (see --help)").toStdString());
        }

        if (o.out.isEmpty())
            throw Failure ("--out <file.png> is required");
        if (o.page && (*o.page < 0 || *o.page > 5))
            throw Failure (("page " + juce::String (*o.page) + " is outside 0-5").toStdString());
        if (o.width <= 0 || o.height <= 0)
            throw Failure (("a window of " + juce::String (o.width) + "x" + juce::String (o.height) + " is not a size").toStdString());
        return true;
    }

    void pump (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle.getFullPathName());
        if (types.isEmpty())
            throw Failure (("no VST3 plug-in found in " + bundle.getFullPathName()).toStdString());

        juce::String error;
        auto plugin = format.createInstanceFromDescription (*types.getFirst(), 48000.0, 512, error);
        if (plugin == nullptr)
            throw Failure (("cannot instantiate the plug-in: " + error).toStdString());
        return plugin;
    }

    // The editor in a frameless top-level window at the screen's origin, removed again on every
    // way out, before the plug-in goes.
    struct ShownEditor
    {
        explicit ShownEditor (juce::AudioProcessorEditor* e) : editor (e)
        {
            editor->setTopLeftPosition (0, 0);
            editor->addToDesktop (0);
            editor->setVisible (true);
            editor->toFront (false);
        }

        ~ShownEditor()
        {
            // Deleted while still on the desktop: the hosted view detaches from the window it
            // was embedded in before that window goes.
            editor.reset();
            pump (50);
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    void writePng (const juce::Image& image, const juce::File& out)
    {
        // Written beside the target and moved into place, so a failed write leaves nothing.
        out.getParentDirectory().createDirectory();
        const auto partial = out.getSiblingFile (out.getFileName() + ".partial");
        partial.deleteFile();
        {
            juce::FileOutputStream stream (partial);
            juce::PNGImageFormat png;
            if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            {
                partial.deleteFile();
                throw Failure (("cannot write " + out.getFullPathName()).toStdString());
            }
        }
        if (! partial.moveFileTo (out))
        {
            partial.deleteFile();
            throw Failure (("cannot write " + out.getFullPathName()).toStdString());
        }
    }

    int run (const Options& o)
    {
        const auto screen = XScreen::screenBounds();
        if (! screen.contains (juce::Rectangle<int> (o.width, o.height)))
            throw Failure (("a " + juce::String (o.width) + "x" + juce::String (o.height) + " window does not fit the "
                            + juce::String (screen.getWidth()) + "x" + juce::String (screen.getHeight()) + " screen")
                               .toStdString());

        const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (o.plugin);
        auto plugin = loadPlugin (bundle);

        if (! plugin->hasEditor())
            throw Failure ("the module has no editor");
        auto* created = plugin->createEditorIfNeeded();
        if (created == nullptr)
            throw Failure ("the module has no editor");

        {
            ShownEditor shown (created);
            auto& editor = *shown.editor;
            pump (500);

            if (editor.getWidth() != productWidth || editor.getHeight() != productHeight)
                throw Failure (("the module's editor is not the product editor: it opened at "
                                + juce::String (editor.getWidth()) + "x" + juce::String (editor.getHeight())
                                + ", the product editor opens at " + juce::String (productWidth) + "x"
                                + juce::String (productHeight))
                                   .toStdString());

            editor.setSize (o.width, o.height);
            pump (500);
            if (editor.getWidth() != o.width || editor.getHeight() != o.height)
                throw Failure (("the editor refused the size " + juce::String (o.width) + "x" + juce::String (o.height)
                                + " (it took " + juce::String (editor.getWidth()) + "x"
                                + juce::String (editor.getHeight()) + ")")
                                   .toStdString());

            if (o.page)
            {
                if (! XScreen::click (XScreen::pageButtonCentre (*o.page, o.width, o.height)))
                    throw Failure ("the X server cannot take a mouse click (no XTest extension)");
                pump (500);
            }

            editor.repaint();
            pump (300);

            const auto image = XScreen::capture ({ 0, 0, o.width, o.height });
            if (! image.isValid())
                throw Failure ("cannot read the window's pixels back from the X server");

            writePng (image, juce::File::getCurrentWorkingDirectory().getChildFile (o.out));
        }

        std::cout << "Wrote " << o.width << "x" << o.height << (o.page ? " page " + juce::String (*o.page) : juce::String())
                  << " to " << o.out << "\n";
        return 0;
    }
}

int main (int argc, char** argv)
{
    Options options;
    try
    {
        if (! parseArguments (juce::StringArray (argv, argc), options))
            return 0;

        // The held connection is also the display check: a connection opened and closed first
        // would leave the server without clients, and a server that resets then can drop the
        // atoms interned a moment later.
        const XScreen::ScopedWindowManagerAtoms windowManagerAtoms;
        if (! windowManagerAtoms.connected())
            throw Failure ("no X display; run under xvfb-run -a --server-args=\"-screen 0 1920x1080x24\"");

        juce::ScopedJuceInitialiser_GUI juceRuntime;
        return run (options);
    }
    catch (const std::exception& e)
    {
        std::cerr << "pexis_snapshot: " << e.what() << "\n";
        return 1;
    }
}
