// pexis_snapshot: a picture of the built VST3 module's editor as a host shows it.
//
// It loads the module through JUCE's VST3 hosting (as pexis_render does), sets the parameters
// asked for, runs its audio on a thread of its own when a note is to be played, opens the editor
// in a top-level window at the screen's origin, sends the note (once the editor is there to show
// it on its keyboard, as a host's note while its window is open), sizes the editor, optionally
// selects a page and opens the preset browser, the About panel or a control's value editor with
// real (XTest) mouse clicks, lets the module paint, reads the window's pixels back from the X
// server (a hosted editor draws in the module's own window, out of the host's reach) and writes
// them as a PNG.
//
// Where to click comes from the product's own layout: the same editor built in this process at
// the same size and with the same parameter values, never shown, whose bounds are those the
// module draws at.
//
// Any failure prints one line on stderr, exits non-zero and writes nothing.

#include "editor/Editor.h"
#include "editor/design/Page.h"
#include "editor/header/PluginHeader.h"
#include "parameters/Parameter.h"
#include "processor/PexisProcessor.h"
#include "tools/snapshot/XScreen.h"
#include "ui/controls/ADSRContainer.h"
#include "ui/controls/NoteName.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <algorithm>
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
    juce::StringPairArray sets;   // parameter ID -> value as the parameter shows it
    juce::String open;            // "", "browser", "about" or "value-editor"
    juce::String valueEditorId;   // the parameter whose value editor opens
    std::optional<int> playNote;  // MIDI note held while the picture is taken
};

struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

void printHelp()
{
    std::cout << "pexis_snapshot: a PNG of the built VST3 module's editor, read back from the X server\n"
                 "\n"
                 "  --out <file.png>     where to write the picture (required)\n"
                 "  --width <px>         window width (default 1400)\n"
                 "  --height <px>        window height (default 590)\n"
                 "  --page <0..5>        select this page first, by clicking its page button\n"
                 "  --set <Id>=<value>   set a parameter to a value as it shows it (\"800Hz\", \"1/4\", \"On\");\n"
                 "                       may be given more than once\n"
                 "  --open <what>        then open browser (the preset browser), about (the About panel)\n"
                 "                       or value-editor:<ParameterID> (a right click on that control,\n"
                 "                       on the page that shows it)\n"
                 "  --play <note>        hold this note (0..127 or a name such as C4, F#2) while the\n"
                 "                       picture is taken: the keyboard lit and the meters moving\n"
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

void parseSet (const juce::String& text, Options& o)
{
    const auto id = text.upToFirstOccurrenceOf ("=", false, false).trim();
    if (! text.contains ("=") || id.isEmpty())
        throw Failure (("--set wants <Id>=<value>, not \"" + text + "\"").toStdString());
    o.sets.set (id, text.fromFirstOccurrenceOf ("=", false, false).trim());
}

void parseOpen (const juce::String& text, Options& o)
{
    const juce::String editorPrefix = "value-editor:";
    if (text == "browser" || text == "about")
        o.open = text;
    else if (text.startsWith (editorPrefix) && text.length() > editorPrefix.length())
    {
        o.open = "value-editor";
        o.valueEditorId = text.substring (editorPrefix.length());
    }
    else
        throw Failure (("--open wants browser, about or value-editor:<ParameterID>, not \"" + text + "\"").toStdString());
}

int parseNote (const juce::String& text)
{
    const auto t = text.trim();
    if (t.isNotEmpty() && t.containsOnly ("0123456789"))
    {
        const int note = t.getIntValue();
        if (note <= 127 && t.length() <= 3)
            return note;
    }
    for (int note = 0; note <= 127; ++note)
        if (getNoteName (note).equalsIgnoreCase (t))
            return note;
    throw Failure (("--play wants a note 0-127 or a name such as C4, not \"" + text + "\"").toStdString());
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

        if (a == "--help" || a == "-h")
        {
            printHelp();
            return false;
        }
        else if (a == "--out")
            o.out = next();
        else if (a == "--plugin")
            o.plugin = next();
        else if (a == "--width")
            o.width = parseInt (a, next());
        else if (a == "--height")
            o.height = parseInt (a, next());
        else if (a == "--page")
            o.page = parseInt (a, next());
        else if (a == "--set")
            parseSet (next(), o);
        else if (a == "--open")
            parseOpen (next(), o);
        else if (a == "--play")
            o.playNote = parseNote (next());
        else
            throw Failure (("unknown option " + a + " (see --help)").toStdString());
    }

    if (o.out.isEmpty())
        throw Failure ("--out <file.png> is required");
    if (o.page && (*o.page < 0 || *o.page > 5))
        throw Failure (("page " + juce::String (*o.page) + " is outside 0-5").toStdString());
    if (o.width <= 0 || o.height <= 0)
        throw Failure (
            ("a window of " + juce::String (o.width) + "x" + juce::String (o.height) + " is not a size").toStdString());
    return true;
}

void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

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

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
{
        // A VST3 host sees numeric parameter IDs; the module names each parameter by its ID.
    for (auto* p : processor.getParameters())
        if (p->getName (1024) == id)
            return p;
    throw Failure (("no parameter with the ID " + id).toStdString());
}

    /** Each --set, as a host sets it: one gesture, the value converted by the module's own text. */
void applySets (juce::AudioProcessor& processor, const Options& o)
{
    for (const auto& id : o.sets.getAllKeys())
    {
        auto* p = findParameter (processor, id);
        p->beginChangeGesture();
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, p->getValueForText (o.sets[id])));
        p->endChangeGesture();
    }
}

    // The module's audio as a host runs it: blocks of 512 frames at 48 kHz, about in real time,
    // on a thread of their own. The note goes out in the first block after play(): the editor
    // mirrors the notes that arrive while it is open, so it is sent once the editor exists.
class Player : private juce::Thread
{
public:
    explicit Player (juce::AudioPluginInstance& pluginIn) : juce::Thread ("pexis_snapshot audio"), plugin (pluginIn)
    {
        plugin.prepareToPlay (sampleRate, blockSize);
        startThread (juce::Thread::Priority::high);
    }

        /** Holds this note from the next block on. */
    void play (int note) { pendingNote.store (note); }

    ~Player() override
    {
        stopThread (2000);
        plugin.releaseResources();
    }

private:
    void run() override
    {
        const int channels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (std::max (1, channels), blockSize);
        const int blockMilliseconds = (int) (1000.0 * blockSize / sampleRate);
        while (! threadShouldExit())
        {
            if (const int note = pendingNote.exchange (-1); note >= 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            buffer.clear();
            plugin.processBlock (buffer, midi);
            midi.clear();
            wait (blockMilliseconds);
        }
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    juce::AudioPluginInstance& plugin;
    juce::MidiBuffer midi;
    std::atomic<int> pendingNote { -1 };
};

    // The product's editor built in this process at the hosted window's size and with the same
    // parameter values: the module draws at the bounds this one computes.
struct LayoutTwin
{
    LayoutTwin (const Options& o)
    {
        applySets (processor, o);
        editor.reset (dynamic_cast<Editor*> (processor.createEditorIfNeeded()));
        if (editor == nullptr)
            throw Failure ("this build makes no product editor to take positions from");
        editor->setSize (o.width, o.height);
        editor->tick(); // the rules that grey or swap controls, as the module applies them
    }

    juce::Point<int> centreOf (const juce::Component& c) const
    {
        return editor->getLocalArea (&c, c.getLocalBounds()).getCentre();
    }

        /** The page that shows the parameter's own control, and where a right click on it lands. */
    std::pair<int, juce::Point<int>> valueEditorClick (const juce::String& id)
    {
        for (auto& [index, control] : editor->containers)
        {
            std::vector<std::string> ids;
            if (auto* envelope = dynamic_cast<ADSRContainer*> (control))
                for (auto* p : envelope->parameters)
                    ids.push_back (p != nullptr ? p->id : std::string());
            else if (control->parameter != nullptr)
                ids.push_back (control->parameter->id);

            const auto found = std::find (ids.begin(), ids.end(), id.toStdString());
            if (found == ids.end())
                continue;

                // An envelope opens the stage under the click: each has an equal share of its width.
            const auto share = (float) (found - ids.begin()) + 0.5f;
            const auto area = editor->getLocalArea (control, control->getLocalBounds());
            const juce::Point<int> at (area.getX() + (int) ((float) area.getWidth() * share / (float) ids.size()),
                                       area.getCentreY());

            for (size_t k = 0; k < editor->design->pages.size(); ++k)
            {
                editor->pageSelected ((int) k);
                if (control->isVisible() && editor->design->pages[k]->isParentOf (control) && isShownWithin (*control))
                    return { (int) k, at };
            }
            throw Failure (("the control of " + id + " is not shown with these parameter values").toStdString());
        }
        throw Failure (("no control of its own shows the parameter " + id).toStdString());
    }

    bool isShownWithin (const juce::Component& c) const
    {
        for (auto* p = &c; p != nullptr && p != editor.get(); p = p->getParentComponent())
            if (! p->isVisible())
                return false;
        return true;
    }

    PexisProcessor processor;
    std::unique_ptr<Editor> editor;
};

void click (juce::Point<int> at, int button = 1)
{
    if (! XScreen::click (at, button))
        throw Failure ("the X server cannot take a mouse click (no XTest extension)");
    pump (500);
}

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
    applySets (*plugin, o);

    std::optional<Player> player;
    if (o.playNote)
        player.emplace (*plugin);

    if (! plugin->hasEditor())
        throw Failure ("the module has no editor");
    auto* created = plugin->createEditorIfNeeded();
    if (created == nullptr)
        throw Failure ("the module has no editor");

    {
        ShownEditor shown (created);
        auto& editor = *shown.editor;
        if (player)
            player->play (*o.playNote);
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
                            + " (it took " + juce::String (editor.getWidth()) + "x" + juce::String (editor.getHeight())
                            + ")")
                               .toStdString());

        if (o.page)
            click (XScreen::pageButtonCentre (*o.page, o.width, o.height));

        if (o.open.isNotEmpty())
        {
            LayoutTwin twin (o);
            if (o.open == "browser")
                click (twin.centreOf (twin.editor->header->presetNameButton));
            else if (o.open == "about")
                click (twin.centreOf (twin.editor->header->appNameButton));
            else
            {
                const auto [page, at] = twin.valueEditorClick (o.valueEditorId);
                click (XScreen::pageButtonCentre (page, o.width, o.height));
                click (at, 3);
            }
        }

        editor.repaint();
        pump (300);

        const auto image = XScreen::capture ({ 0, 0, o.width, o.height });
        if (! image.isValid())
            throw Failure ("cannot read the window's pixels back from the X server");

        writePng (image, juce::File::getCurrentWorkingDirectory().getChildFile (o.out));
    }

    std::cout << "Wrote " << o.width << "x" << o.height << (o.page ? " page " + juce::String (*o.page) : juce::String())
              << (o.open.isNotEmpty()
                      ? " with the " + (o.open == "value-editor" ? o.valueEditorId + " value editor" : o.open) + " open"
                      : juce::String())
              << (o.playNote ? " playing " + getNoteName (*o.playNote) : juce::String()) << " to " << o.out << "\n";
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
