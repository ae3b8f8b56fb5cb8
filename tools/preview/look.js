// SPDX-License-Identifier: MIT
// The look of a run: its font, size, flags, spacing, rotation and colours
// as the canvas takes them.

const FONT_PROBE_PX = 100;
const VERTICAL_ANGLE = -90; // the angle at which the library stacks characters

const fontHeights = new Map();

// The font is sized so that its ascent plus descent is font_size script
// pixels, the SubStation convention; this is the pixel size per unit.
function fontUnit(ctx, name) {
  if (!fontHeights.has(name)) {
    ctx.font = FONT_PROBE_PX + "px " + fontFamily(name);
    const m = ctx.measureText("Hg");
    const height = (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) || FONT_PROBE_PX;
    fontHeights.set(name, { unit: FONT_PROBE_PX / height, ascent: m.fontBoundingBoxAscent / height });
  }
  return fontHeights.get(name);
}

// A CSS font family list: the record's name as a quoted string, then a
// generic family for names the machine does not have.
function fontFamily(name) {
  const quoted = String(name === null ? "" : name).replace(/[\\"]/g, "\\$&").replace(/[\n\r\f]/g, " ");
  return "\"" + quoted + "\", sans-serif";
}

function hasFlag(state, name) { return Array.isArray(state.flags) && state.flags.indexOf(name) >= 0; }

// A run's rotation about z in degrees, counter-clockwise: its own when a
// tag set one, else the style's angle (which runs do not inherit). The
// vertical angle is not turned: the output text already stacks it.
function rotationOf(state, style) {
  if (state.rotate_z !== 0)
    return state.rotate_z;
  return style.angle === VERTICAL_ANGLE ? 0 : style.angle;
}

// A run's extra room after each character: its own when a tag set one,
// else the style's spacing (which runs do not inherit either).
function spacingOf(state, style) {
  return state.spacing !== 0 ? state.spacing : style.spacing;
}

function applyFont(ctx, state, style) {
  const unit = fontUnit(ctx, state.font_name);
  const px = Math.max(0, state.font_size) * unit.unit;
  ctx.font = (hasFlag(state, "italic") ? "italic " : "") + (hasFlag(state, "bold") ? "bold " : "") + px + "px " +
    fontFamily(state.font_name);
  ctx.letterSpacing = Math.max(0, spacingOf(state, style)) + "px";
  // No kerning, as the common SubStation renderers and the drawing library
  // draw scripts.
  ctx.fontKerning = "none";
  return { height: Math.max(0, state.font_size), ascent: Math.max(0, state.font_size) * unit.ascent };
}

function cssColour(text, opacity) {
  const c = parseColour(text);
  return "rgba(" + c.r + "," + c.g + "," + c.b + "," + (c.a / ALPHA_MAX) * opacity + ")";
}
