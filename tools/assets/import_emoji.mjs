#!/usr/bin/env node
// Emoji import: turns the lines of sprites.txt into standalone SVG files under
// assets/Sprite/ and rewrites assets/CREDITS.md for the whole asset tree
// (pictures, sounds and the shipped font).
//
// Dev-time only. Depends on the npm packages @iconify-json/noto and
// @iconify-json/fluent-emoji-flat (run `npm ci` in tools/assets first). The
// written SVGs are committed, so building and running the app never needs npm.
//
// The engine draws SVG through SDL2_image, whose renderer (nanosvg) ignores
// clip paths, masks, <use>, filters, styles and text, and does not follow
// gradient `href` inheritance reliably. So an icon that needs one of the
// former is refused with a clear message, and gradient inheritance is
// flattened here into self-contained gradients.
//
// Usage: node import_emoji.mjs [--check] [--manifest FILE]
//        node import_emoji.mjs --find WORD   (list icon names containing WORD)
//   --check  write nothing; fail if any output file or CREDITS.md would change.

import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const assets = path.join(root, 'assets');
// --manifest FILE reads another manifest (used by check_assets.py with --check).
const manifestArg = process.argv.indexOf('--manifest');
const manifestPath = manifestArg > 0 ? path.resolve(process.argv[manifestArg + 1]) : path.join(here, 'sprites.txt');
const ownSpritesPath = path.join(here, 'own_sprites.txt');
const ownSoundsPath = path.join(here, 'own_sounds.txt');
const ownFontsPath = path.join(here, 'own_fonts.txt');
const require = createRequire(import.meta.url);

// The sets a manifest line may name. `fallbackOnly`: use only where Noto has
// no usable picture.
const SETS = {
  noto: {
    pkg: '@iconify-json/noto',
    title: 'Noto Emoji',
    licence: 'Apache-2.0',
    by: 'Google',
  },
  fluent: {
    pkg: '@iconify-json/fluent-emoji-flat',
    title: 'Fluent Emoji Flat',
    licence: 'MIT',
    by: 'Microsoft',
    fallbackOnly: true,
  },
};

// What nanosvg cannot draw. Matched against the icon body.
const UNSUPPORTED = [
  [/clip-path=|<clipPath/, 'clip paths'],
  [/\bmask=|<mask/, 'masks'],
  [/<use\b/, '<use> references'],
  [/\bfilter=|<filter/, 'filters'],
  [/<style|\bstyle=/, 'CSS styles'],
  [/<text\b/, 'text'],
  [/<image\b/, 'embedded images'],
  [/<pattern\b/, 'patterns'],
];

class InputError extends Error {}

function fail(where, what) {
  throw new InputError(`${where}: ${what}`);
}

function loadSet(key) {
  const set = SETS[key];
  if (!set.data) {
    try {
      set.data = require(`${set.pkg}/icons.json`);
    } catch (e) {
      throw new InputError(
        `${set.pkg} is not installed: run "npm ci" in tools/assets first (${e.code || e.message})`);
    }
    set.version = require(`${set.pkg}/package.json`).version;
  }
  return set;
}

// Returns {body, left, top, width, height} or null when the set lacks `name`.
function findIcon(set, name) {
  const data = set.data;
  let icon = data.icons[name];
  let seen = 0;
  let alias = data.aliases && data.aliases[name];
  while (!icon && alias) {
    if (alias.hFlip || alias.vFlip || alias.rotate) {
      throw new InputError(`${set.title} icon "${name}" is a flipped or rotated alias; name its parent "${alias.parent}" instead`);
    }
    if (++seen > 8) return null;
    icon = data.icons[alias.parent];
    alias = data.aliases[alias.parent];
  }
  if (!icon) return null;
  return {
    body: icon.body,
    left: icon.left ?? data.left ?? 0,
    top: icon.top ?? data.top ?? 0,
    width: icon.width ?? data.width ?? 16,
    height: icon.height ?? data.height ?? 16,
  };
}

function unsupportedIn(body) {
  return UNSUPPORTED.filter(([re]) => re.test(body)).map(([, what]) => what);
}

// --- gradient inheritance --------------------------------------------------

const GRADIENT_RE = /<(linearGradient|radialGradient)\b([^>]*?)(\/>|>([\s\S]*?)<\/\1>)/g;
const ATTR_RE = /([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*"([^"]*)"/g;

function parseAttrs(text) {
  const attrs = new Map();
  for (const m of text.matchAll(ATTR_RE)) attrs.set(m[1], m[2]);
  return attrs;
}

function formatAttrs(attrs) {
  return [...attrs].map(([k, v]) => ` ${k}="${v}"`).join('');
}

// Replaces every gradient that inherits (href / xlink:href) by a complete copy:
// its own attributes win, missing ones and the stops come from the chain.
function flattenGradients(body, where) {
  const grads = new Map();
  for (const m of body.matchAll(GRADIENT_RE)) {
    const attrs = parseAttrs(m[2]);
    grads.set(attrs.get('id'), { kind: m[1], attrs, stops: m[4] || '' });
  }
  const resolve = (id, depth) => {
    const g = grads.get(id);
    if (!g) fail(where, `gradient "${id}" refers to a missing gradient`);
    const ref = g.attrs.get('href') || g.attrs.get('xlink:href');
    if (!ref) return g;
    if (depth > 8) fail(where, `gradient "${id}" has a reference loop`);
    const parent = resolve(ref.replace(/^#/, ''), depth + 1);
    const attrs = new Map(parent.attrs);
    // x1/y1/cx/... of a linear parent mean nothing to a radial child and back.
    if (parent.kind !== g.kind) {
      for (const k of ['x1', 'y1', 'x2', 'y2', 'cx', 'cy', 'r', 'fx', 'fy']) attrs.delete(k);
    }
    for (const [k, v] of g.attrs) attrs.set(k, v);
    attrs.delete('href');
    attrs.delete('xlink:href');
    return { kind: g.kind, attrs, stops: g.stops.trim() ? g.stops : parent.stops };
  };
  return body.replace(GRADIENT_RE, (whole, kind, attrText) => {
    const id = parseAttrs(attrText).get('id');
    const g = resolve(id, 0);
    if (g === grads.get(id)) return whole;
    return `<${g.kind}${formatAttrs(g.attrs)}>${g.stops}</${g.kind}>`;
  });
}

// --- manifest ----------------------------------------------------------------

// Line form: <our sprite path>  <set>  <icon name>  [native size]   # comment
function readManifest() {
  const rel = path.relative(root, manifestPath).startsWith('..') ? manifestPath : path.relative(root, manifestPath);
  const text = fs.readFileSync(manifestPath, 'utf8');
  const entries = [];
  const byPath = new Map();
  text.split('\n').forEach((raw, i) => {
    const where = `${rel}:${i + 1}`;
    const line = raw.replace(/#.*/, '').trim();
    if (!line) return;
    const parts = line.split(/\s+/);
    if (parts.length < 3 || parts.length > 4) {
      fail(where, `expected "<Sprite/path> <set> <icon> [size]", got "${line}"`);
    }
    const [spritePath, setKey, icon, sizeText] = parts;
    if (!/^Sprite\/[A-Za-z0-9_]+(\/[A-Za-z0-9_-]+)+$/.test(spritePath)) {
      fail(where, `"${spritePath}" is not a sprite path like Sprite/10/apple (letters, digits, _ and - only, no extension)`);
    }
    if (!SETS[setKey]) {
      fail(where, `unknown set "${setKey}" (known: ${Object.keys(SETS).join(', ')})`);
    }
    let size = 128;
    if (sizeText !== undefined) {
      size = Number(sizeText);
      if (!Number.isInteger(size) || size < 8 || size > 2048) {
        fail(where, `size "${sizeText}" is not a whole number of reference units from 8 to 2048`);
      }
    }
    if (byPath.has(spritePath)) {
      fail(where, `"${spritePath}" is already given on line ${byPath.get(spritePath)}`);
    }
    byPath.set(spritePath, i + 1);
    entries.push({ where, spritePath, setKey, icon, size });
  });
  return entries;
}

function buildSvg(entry) {
  const set = loadSet(entry.setKey);
  const icon = findIcon(set, entry.icon);
  if (!icon) fail(entry.where, `${set.title} has no icon named "${entry.icon}"`);
  const bad = unsupportedIn(icon.body);
  if (bad.length) {
    fail(entry.where, `${set.title} icon "${entry.icon}" uses ${bad.join(' and ')}, which the engine's SVG renderer cannot draw; choose another icon`);
  }
  if (set.fallbackOnly) {
    const noto = findIcon(loadSet('noto'), entry.icon);
    if (noto && unsupportedIn(noto.body).length === 0) {
      fail(entry.where, `Noto Emoji has a usable "${entry.icon}"; take it from noto (${set.title} is only for pictures Noto lacks)`);
    }
  }
  const body = flattenGradients(icon.body, entry.where);
  const box = [icon.left, icon.top, icon.width, icon.height].join(' ');
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${entry.size}" height="${entry.size}" viewBox="${box}">${body}</svg>\n`;
}

// --- credits -------------------------------------------------------------------

// own_sprites.txt / own_sounds.txt / own_fonts.txt: "<asset path>\t<how it was made>"
// per line, written by gen_svg.py, make_sounds.py and cut_font.py.
function readOwnList(file) {
  if (!fs.existsSync(file)) return [];
  const rel = path.relative(root, file);
  return fs.readFileSync(file, 'utf8').split('\n').map((raw, i) => [raw, i]).filter(([raw]) => raw.trim() && !raw.startsWith('#')).map(([raw, i]) => {
    const [asset, how] = raw.split('\t');
    if (!asset || !how) fail(`${rel}:${i + 1}`, 'expected "<asset path><TAB><how it was made>"');
    return { asset, how };
  });
}

function walk(dir, out = []) {
  if (!fs.existsSync(dir)) return out;
  for (const name of fs.readdirSync(dir).sort()) {
    const full = path.join(dir, name);
    if (fs.statSync(full).isDirectory()) walk(full, out);
    else out.push(path.relative(assets, full).split(path.sep).join('/'));
  }
  return out;
}

function creditsText(entries, ownSprites, ownSounds, ownFonts) {
  const lines = [];
  lines.push('# Credits');
  lines.push('');
  lines.push('Every picture, sound and font under assets/Sprite, assets/Audio and assets/Fonts, where it comes from and under which licence.');
  lines.push('This file is written by tools/assets/import_emoji.mjs; do not edit it by hand.');
  lines.push('');
  lines.push('## Emoji pictures');
  lines.push('');
  for (const key of Object.keys(SETS)) {
    const set = SETS[key];
    if (!entries.some((e) => e.setKey === key)) continue;
    lines.push(`- ${set.title} by ${set.by}, licence ${set.licence}, taken from the npm package ${set.pkg} ${set.version}.`);
  }
  lines.push('');
  lines.push('| File | Set | Icon | Licence |');
  lines.push('|---|---|---|---|');
  for (const e of [...entries].sort((a, b) => a.spritePath.localeCompare(b.spritePath))) {
    const set = SETS[e.setKey];
    lines.push(`| ${e.spritePath}.svg | ${set.title} | ${e.icon} | ${set.licence} |`);
  }
  lines.push('');
  lines.push('## Our own pictures');
  lines.push('');
  lines.push('Playroom, own work, under the licence of the app (LICENSE at the root of the repository).');
  lines.push('The letters of the two logos are outlines of the fonts named in their line; both fonts are under the SIL Open Font License 1.1, which allows this.');
  lines.push('');
  lines.push('| File | Made by |');
  lines.push('|---|---|');
  for (const o of ownSprites) lines.push(`| ${o.asset} | ${o.how} |`);
  lines.push('');
  lines.push('## Our own sounds');
  lines.push('');
  lines.push('Playroom, own work, under the licence of the app (LICENSE at the root of the repository).');
  lines.push('Effects and tunes are synthesized with SoX from tools/assets/sounds.txt and tools/assets/tunes.txt; spoken words are made with the espeak-ng speech synthesizer from tools/assets/voices.txt.');
  lines.push('');
  lines.push('| File | Made by |');
  lines.push('|---|---|');
  for (const o of ownSounds) lines.push(`| ${o.asset} | ${o.how} |`);
  lines.push('');
  lines.push('## Fonts');
  lines.push('');
  lines.push('Cut from a font under the SIL Open Font License 1.1 by tools/assets/cut_font.py; the licence travels with the font in assets/Fonts/OFL.txt.');
  lines.push('');
  lines.push('| File | Made by |');
  lines.push('|---|---|');
  for (const o of ownFonts) lines.push(`| ${o.asset} | ${o.how} |`);
  lines.push('');
  return lines.join('\n');
}

// --- main ----------------------------------------------------------------------

// --find WORD: the icon names of both sets that contain WORD, marking those
// the engine cannot draw.
function find(word) {
  for (const key of Object.keys(SETS)) {
    const set = loadSet(key);
    const names = [...Object.keys(set.data.icons), ...Object.keys(set.data.aliases || {})]
      .filter((n) => n.includes(word) && !/-(tone\d|(medium-)?(light|dark)(-skin-tone)?|medium(-skin-tone)?)$/.test(n))
      .sort();
    console.log(`${key} (${set.title}):`);
    for (const n of names) {
      const bad = unsupportedIn(findIcon(set, n).body);
      console.log(`  ${n}${bad.length ? `   (cannot be used: ${bad.join(', ')})` : ''}`);
    }
  }
}

function main() {
  const findArg = process.argv.indexOf('--find');
  if (findArg > 0) return find(process.argv[findArg + 1] || '');
  const check = process.argv.includes('--check');
  const entries = readManifest();
  const changed = [];
  const writeIfChanged = (file, text) => {
    const old = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null;
    if (old === text) return;
    changed.push(path.relative(root, file));
    if (!check) {
      fs.mkdirSync(path.dirname(file), { recursive: true });
      fs.writeFileSync(file, text);
    }
  };

  for (const e of entries) {
    writeIfChanged(path.join(assets, `${e.spritePath}.svg`), buildSvg(e));
  }

  const ownSprites = readOwnList(ownSpritesPath);
  const ownSounds = readOwnList(ownSoundsPath);
  const ownFonts = readOwnList(ownFontsPath);
  const known = new Set([
    ...entries.map((e) => `${e.spritePath}.svg`),
    ...ownSprites.map((o) => o.asset),
    ...ownSounds.map((o) => o.asset),
    ...ownFonts.map((o) => o.asset),
  ]);
  const dup = entries.find((e) => ownSprites.some((o) => o.asset === `${e.spritePath}.svg`));
  if (dup) fail(dup.where, `${dup.spritePath}.svg is also one of our own pictures (own_sprites.txt); give it another name`);
  const unknown = [...walk(path.join(assets, 'Sprite')), ...walk(path.join(assets, 'Audio')), ...walk(path.join(assets, 'Fonts'))]
    .map((f) => f).filter((f) => !known.has(f));
  if (unknown.length) {
    throw new InputError(`these asset files come from no manifest, so they cannot be credited; add them to sprites.txt or a recipe list, or delete them:\n  assets/${unknown.join('\n  assets/')}`);
  }
  const missing = [...ownSprites, ...ownSounds, ...ownFonts].filter((o) => !fs.existsSync(path.join(assets, o.asset)));
  if (missing.length) {
    throw new InputError(`listed but missing (run gen_svg.py / make_sounds.py / cut_font.py first):\n  assets/${missing.map((o) => o.asset).join('\n  assets/')}`);
  }
  writeIfChanged(path.join(assets, 'CREDITS.md'), creditsText(entries, ownSprites, ownSounds, ownFonts));

  if (check) {
    if (changed.length) {
      console.error(`out of date (run node tools/assets/import_emoji.mjs):\n  ${changed.join('\n  ')}`);
      process.exit(1);
    }
    console.log(`${entries.length} emoji pictures and CREDITS.md are up to date`);
  } else {
    console.log(`${entries.length} emoji pictures; ${changed.length} file(s) written`);
  }
}

try {
  main();
} catch (e) {
  if (e instanceof InputError) {
    console.error(`import_emoji: ${e.message}`);
    process.exit(2);
  }
  throw e;
}
