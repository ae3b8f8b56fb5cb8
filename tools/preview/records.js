// SPDX-License-Identifier: MIT
// The records the page holds: colours, the full style and run records
// rebuilt from the references and changes of the JSON form, and the frame.

const DEFAULT_FRAME = { width: 1280, height: 720 };
const LEGACY_ASPECT = 4 / 3; // a script that gives PlayResY alone
const ALPHA_MAX = 255;

// "#AARRGGBB", AA the opacity.
function parseColour(text) {
  const value = /^#[0-9A-Fa-f]{8}$/.test(text) ? parseInt(text.slice(1), 16) : 0;
  return { a: (value >>> 24) & 255, r: (value >>> 16) & 255, g: (value >>> 8) & 255, b: value & 255 };
}

// Rebuilds the full records of one entry from the file's styles and their
// run defaults, and the differences the entry carries; a line whose run
// defaults are not its style's carries its own. A MicroDVD file's rate line
// keeps no run: it is never drawn.
function rebuildEntry(file, entry) {
  const line = entry.line;
  const index = line.style ? line.style.index : null;
  const scriptStyle = index !== null && file.styles ? file.styles[index] : undefined;
  const reference = scriptStyle || file.default_style;
  const style = Object.assign({}, reference, line.style_changes || {});
  const table = file.run_defaults || {};
  const shared = scriptStyle ? (table.styles || [])[index] : table.default_style;
  const defaults = line.run_defaults || shared || {};
  const rateLine = entry.rate_line === true;
  const runs = (rateLine ? [] : entry.runs || []).map(function (run) {
    const state = Object.assign({}, defaults, run.changes || {});
    return {
      text: run.text,
      state: state,
      karaoke: run.karaoke || null,
      transforms: (run.transforms || []).map(function (t) {
        return { t1: t.t1, t2: t.t2, changes: t.changes || {} };
      }),
    };
  });
  return { style: style, line: line, runs: runs, rateLine: rateLine };
}

// ---- the frame ---------------------------------------------------------

// The script's PlayResX x PlayResY, else the 16:9 default frame. Without a
// PlayResY the library renders every line with its default header and
// style, so a PlayResX alone does not make the frame either.
function frameOf(file) {
  const header = file.header;
  const x = header ? header.play_res_x : 0;
  const y = header ? header.play_res_y : 0;
  if (x > 0 && y > 0)
    return { width: x, height: y, origin: "the script's PlayResX × PlayResY" };
  if (y > 0)
    return { width: Math.round(y * LEGACY_ASPECT), height: y, origin: "the script's PlayResY, width at 4:3" };
  return {
    width: DEFAULT_FRAME.width, height: DEFAULT_FRAME.height,
    origin: "the default 16:9 frame (the file gives no PlayResY); the library's default style is drawn at this size",
  };
}
