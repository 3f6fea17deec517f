// The browser build (tools/web.sh) played in headless Chromium: the page
// loads, the consent is answered by a tap, the title and the menu follow,
// a game opens, and a reload remembers the consent; a refusal leaves a page
// that says so and asks again. What the app did is read from its own events
// file in the page's file system. Every wait is bounded, so a page whose
// main loop hangs fails the test instead of hanging it.
//
//   node --test web/test/      (after tools/web.sh; PLAYROOM_WEB_DIR picks
//   another build, PLAYROOM_CHROMIUM another browser, PLAYROOM_WEB_SHOTS a
//   folder for screenshots of each step)
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const appDir = process.env.PLAYROOM_WEB_DIR || path.resolve(here, "../../build-web/app");
const shots = process.env.PLAYROOM_WEB_SHOTS || "";
const eventsFile = "/tmp/events.jsonl";
const pageUrl = `playroom.html?arg=--events&arg=${eventsFile}`;

// The layout is 1080 x 1920 with y up from the bottom, as in the input
// scripts; a 9:16 viewport shows it whole.
const viewport = { width: 540, height: 960 };
const places = {
  accept: [540, 550], // the consent screen's yes
  decline: [540, 390], // and its no
  play: [540, 340], // the title's play button
  firstGame: [165, 1475], // the menu's first slot
};

function findChromium() {
  if (process.env.PLAYROOM_CHROMIUM) return process.env.PLAYROOM_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  return "";
}

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// A static server on the loopback address for the build's folder.
function serve(folder) {
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "");
    const file = path.join(folder, name);
    if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    res.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

let server;
let browser;
let base;
let profile;

before(async () => {
  assert.ok(existsSync(path.join(appDir, "playroom.html")), `no build in ${appDir}: run tools/web.sh`);
  const executablePath = findChromium();
  assert.ok(executablePath, "no chromium on PATH (or set PLAYROOM_CHROMIUM)");
  server = await serve(appDir);
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = mkdtempSync(path.join(tmpdir(), "playroom-chromium-"));
  const root = process.getuid?.() === 0;
  browser = await chromium.launch({
    executablePath,
    headless: true,
    // Chromium's sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: !root,
    timeout: 60_000,
    args: [
      "--disable-gpu",
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--autoplay-policy=no-user-gesture-required",
    ],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// A page that records its errors and console lines.
async function openPage(context) {
  const page = await context.newPage();
  page.errors = [];
  page.lines = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  page.on("console", (m) => page.lines.push(`${m.type()}: ${m.text()}`));
  return page;
}

// A look into the page that gives up after `seconds`: a main thread that
// hangs fails the test here instead of hanging it.
function bounded(promise, what, seconds = 10) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer from the page in ${seconds} s`)), seconds * 1000);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

// The app's events so far (none before its file system is up).
async function readEvents(page) {
  const text = await bounded(page.evaluate((file) => {
    try {
      return window.Module?.FS ? window.Module.FS.readFile(file, { encoding: "utf8" }) : "";
    } catch {
      return "";
    }
  }, eventsFile), "reading the events");
  return text
    .split("\n")
    .filter((l) => l.trim())
    .map((l) => JSON.parse(l));
}

// Waits, at most `seconds`, for an event that `match` accepts; returns it.
async function waitForEvent(page, what, match, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  let seen = [];
  while (Date.now() < end) {
    seen = await readEvents(page);
    const found = seen.find(match);
    if (found) return found;
    if (page.errors.length) break;
    await page.waitForTimeout(100);
  }
  const scenes = seen.filter((e) => e.type === "scene").map((e) => e.name);
  assert.fail(
    `no ${what} within ${seconds} s; scenes: ${scenes.join(", ") || "none"}; ` +
      `page errors: ${page.errors.join(" | ") || "none"}; last console lines:\n` +
      page.lines.slice(-15).join("\n"),
  );
}

const scene = (name) => (e) => e.type === "scene" && e.name === name;
const logLine = (text) => (e) => e.type === "log" && String(e.text).includes(text);

// Taps a place of the layout on the canvas, with the mouse or a finger.
async function tap(page, [x, y], { touch = false } = {}) {
  const box = await page.locator("#canvas").boundingBox();
  const px = box.x + (x / 1080) * box.width;
  const py = box.y + ((1920 - y) / 1920) * box.height;
  if (touch) await page.touchscreen.tap(px, py);
  else await page.mouse.click(px, py);
}

async function shot(page, name) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

describe("the browser build", () => {
  const limit = { timeout: 240_000 };
  test("boots, takes the consent, plays, and remembers the consent after a reload", limit, async () => {
    const context = await browser.newContext({ viewport, hasTouch: true });
    const page = await openPage(context);
    await page.goto(base + pageUrl, { timeout: 60_000 });
    await waitForEvent(page, "boot scene", scene("Boot"));
    await waitForEvent(page, "consent screen", logLine("plugin: consent screen"), 20);
    await page.waitForTimeout(500);
    await shot(page, "1-consent");
    await tap(page, places.accept);
    await waitForEvent(page, "accepted consent", logLine("consent accepted"), 10);
    await waitForEvent(page, "title", scene("Start"), 30);
    await page.waitForTimeout(1500);
    await shot(page, "2-title");
    await tap(page, places.play, { touch: true });
    await waitForEvent(page, "menu", scene("MenuGame"), 20);
    await page.waitForTimeout(1500);
    await shot(page, "3-menu");
    await tap(page, places.firstGame);
    const game = await waitForEvent(page, "game", (e) => e.type === "scene" && /^\d\d$/.test(e.name), 20);
    await page.waitForTimeout(1500);
    await shot(page, "4-game");
    const storage = await bounded(page.evaluate(() => window.Module.playroomStorage), "the storage");
    assert.ok(storage.read, "the saved data was read before the app started");
    assert.ok(storage.copies >= 1, "the consent was copied to the browser's storage");
    assert.equal(storage.failures, 0);
    assert.deepEqual(page.errors, [], "no page error");

    // Once the copy is done, a reload comes back to the title with no question.
    await page.reload({ timeout: 60_000 });
    await waitForEvent(page, "title after the reload", scene("Start"), 30);
    const again = await readEvents(page);
    assert.equal(again.find(logLine("consent screen")), undefined, "the consent is not asked again");
    assert.ok(game.name, "a game opened");
    assert.deepEqual(page.errors, [], "no page error after the reload");
    await context.close();
  });

  test("a refused consent leaves a page that says so and asks again", limit, async () => {
    const context = await browser.newContext({ viewport });
    const page = await openPage(context);
    await page.goto(base + pageUrl, { timeout: 60_000 });
    await waitForEvent(page, "consent screen", logLine("plugin: consent screen"), 60);
    await page.waitForTimeout(500);
    await tap(page, places.decline);
    await waitForEvent(page, "declined consent", logLine("consent declined"), 10);
    const ended = page.locator("#ended");
    await ended.waitFor({ state: "visible", timeout: 10_000 });
    await shot(page, "5-refused");
    assert.match(await ended.innerText(), /privacy/i);
    assert.equal(await page.locator("#canvas").isVisible(), false, "no canvas left behind");
    await page.locator("#again").click();
    await waitForEvent(page, "consent screen again", logLine("plugin: consent screen"), 60);
    assert.deepEqual(page.errors, [], "no page error");
    await context.close();
  });

  test("the canvas fills a portrait page and is letterboxed in a landscape one", limit, async () => {
    const cases = [
      { name: "portrait phone", width: 390, height: 844, expect: [390, 844] },
      { name: "landscape tablet", width: 1280, height: 800, expect: [450, 800] },
    ];
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const page = await openPage(context);
    await page.goto(base + pageUrl, { timeout: 60_000 });
    await waitForEvent(page, "boot scene", scene("Boot"));
    for (const c of cases) {
      await page.setViewportSize({ width: c.width, height: c.height });
      const end = Date.now() + 5000;
      let box;
      do {
        await page.waitForTimeout(100);
        box = await page.locator("#canvas").boundingBox();
      } while (Date.now() < end && Math.abs(box.width - c.expect[0]) > 1);
      assert.ok(Math.abs(box.width - c.expect[0]) <= 1, `${c.name}: width ${box.width}`);
      assert.ok(Math.abs(box.height - c.expect[1]) <= 1, `${c.name}: height ${box.height}`);
      assert.ok(Math.abs(box.x + box.width / 2 - c.width / 2) <= 1, `${c.name}: centred`);
      await shot(page, `6-${c.name.replace(/ /g, "-")}`);
    }
    assert.deepEqual(page.errors, [], "no page error");
    await context.close();
  });
});
