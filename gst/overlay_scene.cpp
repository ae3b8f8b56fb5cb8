// SPDX-License-Identifier: MIT
#include "overlay_scene.h"

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "event_layer.h"
#include "substation_track.h"
#include "textsubs.hpp"

namespace {

// A track keeps at most this many events (the earliest starts go first),
// and a frame draws at most this many lines: a hostile file's memory and
// time per frame stay bounded.
constexpr size_t MAX_TRACK_EVENTS = 4096;
constexpr size_t MAX_LINES_ON_SCREEN = 1024;

// A demuxed event: its line and times, as the track gave them.
struct track_event {
    std::string line;
    uint32_t start_ms;
    uint32_t end_ms;
};

// The Layer of a track event: the field after ReadOrder.
int32_t track_layer(const std::string &line)
{
    // The number is read from behind the first comma and strtol stops at the next one:
    // "7,2,Default,..." gives 2, and a line without a comma gives 0.
    const size_t comma = line.find(',');
    return comma == std::string::npos ? 0 : int32_t(std::strtol(line.c_str() + comma + 1, nullptr, 10));
}

} // namespace

// At most one of file and track is set, because both use_* functions reset the scene first. The
// drawing context, its fonts and the frame size outlive a reset.
struct TextsubsGstScene {
    textsubs_draw *draw = nullptr;
    // The last size the drawing library accepted, 0 x 0 before the first frame.
    uint32_t width = 0, height = 0;
    // Its owner must reset the scene before closing the handle, since a draw reads the index
    // through it.
    textsubs_context *file = nullptr; // borrowed
    textsubs_context *track = nullptr; // a handle without a file, owned
    // In order of arrival, which need not be start order.
    std::vector<track_event> events;
    // Rendered lines, reused frame to frame, and what is drawn from them.
    std::vector<std::unique_ptr<textsubs::Line>> rendered;
    // Points into the lines of rendered, so an element is good only until its slot is rendered
    // again or freed.
    std::vector<textsubs_draw_line> on_screen;
    textsubs_draw_images images = {nullptr, 0, 0};

    // Callers take the slots in order, so used is at most rendered.size() and one push is enough.
    // The lines are held by pointer: growing the vector does not move those on_screen already
    // points to.
    textsubs::Line &line_slot(size_t used)
    {
        if (used == rendered.size())
            rendered.push_back(std::make_unique<textsubs::Line>());
        return *rendered[used];
    }
    void close_track()
    {
        if (track)
            zntextsubs_close(track);
        track = nullptr;
    }
    void gather_file(uint32_t time_ms);
    void gather_track(uint32_t time_ms);
};

// Containers that cannot grow end the process, as GLib's allocations do.
TextsubsGstScene *textsubs_gst_scene_new(void)
{
    auto *scene = new (std::nothrow) TextsubsGstScene();
    if (!scene)
        return nullptr;
    if (textsubs_draw_new(&scene->draw) != ZN_OK) {
        delete scene;
        return nullptr;
    }
    return scene;
}

void textsubs_gst_scene_free(TextsubsGstScene *scene)
{
    if (!scene)
        return;
    scene->rendered.clear(); // the lines before the handle they were rendered with
    // Only the track's handle is closed here; the file's belongs to whoever lent it.
    scene->close_track();
    textsubs_draw_free(scene->draw);
    delete scene;
}

guint textsubs_gst_scene_add_font_dir(TextsubsGstScene *scene, const char *folder)
{
    GDir *dir = g_dir_open(folder, 0, nullptr);
    if (!dir)
        return 0;
    guint added = 0;
    const gchar *name;
    while ((name = g_dir_read_name(dir)) != nullptr) {
        gchar *path = g_build_filename(folder, name, nullptr);
        // Subfolders are not entered, and a file the drawing library refuses is passed over
        // without being counted.
        if (g_file_test(path, G_FILE_TEST_IS_REGULAR) &&
            textsubs_draw_add_font_file(scene->draw, nullptr, 0, path) == ZN_OK)
            added++;
        g_free(path);
    }
    g_dir_close(dir);
    return added;
}

gboolean textsubs_gst_scene_add_font_memory(TextsubsGstScene *scene, const guint8 *data, gsize size)
{
    // The size is checked before it is narrowed to 32 bits, so a larger one is refused and not cut
    // short.
    return size <= TEXTSUBS_DRAW_MAX_FONT_BYTES &&
           textsubs_draw_add_font_memory(scene->draw, nullptr, 0, data, uint32_t(size)) == ZN_OK;
}

void textsubs_gst_scene_use_system_fonts(TextsubsGstScene *scene, gboolean on)
{
    (void)textsubs_draw_use_system_fonts(scene->draw, on ? 1 : 0);
}

void textsubs_gst_scene_set_default_font(TextsubsGstScene *scene, const char *family)
{
    (void)textsubs_draw_set_default_font(scene->draw, family && *family ? family : nullptr);
}

void textsubs_gst_scene_reset(TextsubsGstScene *scene)
{
    // As in the free function, rendered lines go before the track's handle is closed.
    scene->rendered.clear();
    scene->on_screen.clear();
    scene->file = nullptr;
    scene->events.clear();
    scene->close_track();
}

void textsubs_gst_scene_use_file(TextsubsGstScene *scene, textsubs_context *handle)
{
    textsubs_gst_scene_reset(scene);
    scene->file = handle;
}

gboolean textsubs_gst_scene_use_track(TextsubsGstScene *scene, guint32 format, const guint8 *header, gsize size)
{
    textsubs_gst_scene_reset(scene);
    // If this fails the scene has neither file nor track, and draws give an empty list.
    scene->track = textsubs_gst_track_open(format, header, size);
    return scene->track != nullptr;
}

void textsubs_gst_scene_add_event(TextsubsGstScene *scene, const guint8 *line, gsize size, guint32 start_ms,
                                  guint32 end_ms)
{
    if (!scene->track)
        return;
    gchar *read = textsubs_gst_track_event_line(line, size);
    std::string text(read);
    g_free(read);
    // Text and both times must match: the same words at another time are a separate event. This
    // comes before the limit below, so a repeated event pushes nothing out.
    for (const track_event &event : scene->events) {
        if (event.start_ms == start_ms && event.end_ms == end_ms && event.line == text)
            return;
    }
    if (scene->events.size() == MAX_TRACK_EVENTS) {
        const auto earliest = std::min_element(scene->events.begin(), scene->events.end(),
                                               [](const track_event &a, const track_event &b) {
                                                   return a.start_ms < b.start_ms;
                                               });
        scene->events.erase(earliest);
    }
    // An end before the start becomes the start: 5000 to 4000 is kept as 5000 to 5000, which
    // gather_track never shows.
    scene->events.push_back({std::move(text), start_ms, end_ms < start_ms ? start_ms : end_ms});
}

void textsubs_gst_scene_clear_events(TextsubsGstScene *scene)
{
    scene->events.clear();
}

// Every entry on screen at the time, rendered. The whole index is looked
// at (times only): the handle is borrowed, and the look costs little
// beside the drawing.
void TextsubsGstScene::gather_file(uint32_t time_ms)
{
    // Widened before the subtraction, so an empty index gives -1 and not a huge position.
    const textsubs::ActiveRange active = {file, time_ms, int64_t(file->index_count) - 1};
    size_t used = 0;
    for (const textsubs::Entry &entry : active) {
        if (on_screen.size() == MAX_LINES_ON_SCREEN)
            break;
        if (!entry.ok() || !entry.text())
            continue;
        const uint32_t end_ms = textsubs::shown_until(file, uint32_t(entry.index));
        textsubs::Line &line = line_slot(used);
        // A line that fails leaves used alone, so the next entry renders into the same slot and no
        // slot in use is overwritten.
        if (line.render(file, entry.text(), entry.start_ms(), end_ms) != ZN_OK || !line.get())
            continue;
        used++;
        on_screen.push_back({line.get(), line.text(), line.text_length(), entry.start_ms(), end_ms,
                             dump::layer_of(entry.text())});
    }
}

// The events on screen at the time, rendered; those that ended are
// dropped.
void TextsubsGstScene::gather_track(uint32_t time_ms)
{
    // Packs the events still to end to the front, in order. At time 2000, ends of 1000, 3000 and
    // 2000 leave just the second: an end is exclusive. A dropped event does not return when time
    // goes back; it has to be added again.
    size_t kept = 0;
    for (size_t i = 0; i < events.size(); i++) {
        if (events[i].end_ms <= time_ms)
            continue;
        if (kept != i)
            events[kept] = std::move(events[i]);
        kept++;
    }
    events.resize(kept);
    size_t used = 0;
    for (const track_event &event : events) {
        if (on_screen.size() == MAX_LINES_ON_SCREEN)
            break;
        // Not started yet: it stays in events for a later frame.
        if (event.start_ms > time_ms)
            continue;
        textsubs::Line &line = line_slot(used);
        if (line.render(track, event.line.c_str(), event.start_ms, event.end_ms) != ZN_OK || !line.get())
            continue;
        used++;
        on_screen.push_back({line.get(), line.text(), line.text_length(), event.start_ms, event.end_ms,
                             track_layer(event.line)});
    }
}

const textsubs_draw_images *textsubs_gst_scene_draw(TextsubsGstScene *scene, guint32 width, guint32 height,
                                                    guint32 time_ms)
{
    // What the early returns below hand out, in place of the frame before.
    scene->images = {nullptr, 0, 1};
    if (width != scene->width || height != scene->height) {
        if (textsubs_draw_set_frame(scene->draw, width, height) != ZN_OK)
            return &scene->images;
        // Stored only after success, so a refused size is tried again at the next draw.
        scene->width = width, scene->height = height;
    }
    // Emptied before the gathering renders into the slots its elements point to.
    scene->on_screen.clear();
    textsubs_context *handle = scene->file ? scene->file : scene->track;
    if (!handle)
        return &scene->images;
    if (scene->file)
        scene->gather_file(time_ms);
    else
        scene->gather_track(time_ms);
    (void)textsubs_draw_lines(scene->draw, handle, scene->on_screen.data(), uint32_t(scene->on_screen.size()),
                              time_ms, &scene->images);
    return &scene->images;
}
