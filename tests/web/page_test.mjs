// The web page in headless Chromium, driven over its DevTools protocol: the
// session of session.txt (as tools/page_session turned it into steps.txt)
// step by step, each frame compared pixel for pixel with what the scripted
// host showed, each download byte for byte with the file it saved; then the
// page's own work over ten idle seconds.
//
// Environment: MOSAK_WEB_DIR (the built page), MOSAK_WEB_EXPECTED
// (page_session's output), MOSAK_WEB_DEPS (where playwright-core is),
// MOSAK_CHROMIUM (the browser; else chromium on PATH), and
// MOSAK_WEB_SCREENSHOT (a PNG of the page to write, for the README).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import zlib from 'node:zlib';

const { chromium } = createRequire(path.join(process.env.MOSAK_WEB_DEPS, 'x.js'))('playwright-core');
const webDir = process.env.MOSAK_WEB_DIR;
const expectedDir = process.env.MOSAK_WEB_EXPECTED;
const steps = fs.readFileSync(path.join(expectedDir, 'steps.txt'), 'utf8').split('\n').filter(Boolean);

function findChromium() {
  if (process.env.MOSAK_CHROMIUM) return process.env.MOSAK_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  throw new Error('no chromium on PATH (or set MOSAK_CHROMIUM)');
}

// The built page, served on loopback only.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.md': 'text/plain' };
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(webDir, path.normalize(name));
    if (!file.startsWith(webDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server, browser, page, url, scratch;

before(async () => {
  server = await serve();
  url = `http://127.0.0.1:${server.address().port}/`;
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'mosak-page-'));
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  page = await browser.newPage({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  await untilIdle();
});

after(async () => {
  await browser?.close();
  server?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// The program waits for the next event with nothing left to show or store.
async function untilIdle(on = page) {
  await on.waitForFunction(() => window.Module && Module.page && Module.page.idle(), null, { timeout: 15000 });
}

async function canvasFrame(on = page) {
  const base64 = await on.evaluate(async () => {
    const data = await Module.page.shownFrame();
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

async function checkFrame(name) {
  await untilIdle();
  const actual = await canvasFrame();
  const expected = fs.readFileSync(path.join(expectedDir, name + '.rgba'));
  assert.equal(actual.length, expected.length, `frame ${name}: size`);
  const at = actual.findIndex((v, i) => v !== expected[i]);
  if (at >= 0) {
    const pixel = at >> 2, x = pixel % 320, y = Math.floor(pixel / 320);
    const png = await page.evaluate(async (frame) => {
      const canvas = new OffscreenCanvas(320, 200);
      const bytes = Uint8ClampedArray.from(atob(frame), (c) => c.charCodeAt(0));
      canvas.getContext('2d').putImageData(new ImageData(bytes, 320, 200), 0, 0);
      const blob = await canvas.convertToBlob({ type: 'image/png' });
      const png = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      for (let i = 0; i < png.length; i += 0x8000) text += String.fromCharCode(...png.subarray(i, i + 0x8000));
      return btoa(text);
    }, actual.toString('base64'));
    const out = path.join(expectedDir, name + '.actual.png');
    fs.writeFileSync(out, Buffer.from(png, 'base64'));
    assert.fail(`frame ${name}: first difference at (${x}, ${y}): page ` +
                `${[...actual.subarray(pixel * 4, pixel * 4 + 3)]}, scripted host ` +
                `${[...expected.subarray(pixel * 4, pixel * 4 + 3)]}; the page's frame is in ${out}`);
  }
}

// Screen pixel (x, y) to the page: the middle of its block on the canvas.
async function at(x, y, on = page) {
  const r = await on.locator('#canvas').boundingBox();
  return [r.x + (x + 0.5) * r.width / 320, r.y + (y + 0.5) * r.height / 200];
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function listed(name, on = page) {
  await on.waitForFunction((n) => [...document.querySelectorAll('#file-list option')].some((o) => o.value === n),
                             name, { timeout: 5000 });
}

const actions = {
  async frame(name) { await checkFrame(name); },
  async click(x, y) {
    await page.mouse.move(...await at(+x, +y));
    await pause(5);
    await page.mouse.down();
    await pause(20);
    await page.mouse.up();
    await pause(10);
  },
  async move(x, y) {
    await page.mouse.move(...await at(+x, +y));
    await pause(20);
  },
  async drag(x1, y1, x2, y2) {
    await page.mouse.move(...await at(+x1, +y1));
    await pause(5);
    await page.mouse.down();
    await pause(20);
    await page.mouse.move(...await at(+x2, +y2));
    await pause(20);
    await page.mouse.up();
    await pause(10);
  },
  async type(...words) {
    await untilIdle();
    await page.keyboard.type(words.join(' '));
    await page.keyboard.press('Enter');
  },
  async key(name) {
    await page.keyboard.press(name);
    await pause(20);
  },
  // Through the page's own chooser, as a user opens a file.
  async upload(name, ...rows) {
    const file = path.join(scratch, name);
    fs.writeFileSync(file, Buffer.from([rows[0].length, rows.length, ...rows.join('').split('').map(Number)]));
    const chooser = page.waitForEvent('filechooser');
    await page.click('#open');
    await (await chooser).setFiles(file);
    await listed(name);
  },
  async large(name, mib) {
    const chooser = page.waitForEvent('filechooser');
    await page.click('#open');
    await (await chooser).setFiles({ name, mimeType: 'application/octet-stream', buffer: Buffer.alloc(mib << 20) });
    await listed(name);
  },
  async listed(name) { await listed(name); },
  async download(name) {
    await page.selectOption('#file-list', name);
    const started = page.waitForEvent('download');
    await page.click('#download');
    const download = await started;
    assert.equal(download.suggestedFilename(), name);
    const bytes = fs.readFileSync(await download.path());
    const expected = path.join(expectedDir, name + '.bytes');
    assert.deepEqual(bytes, fs.readFileSync(expected), `${name}: the bytes`);
    if (name.endsWith('.png')) {
      // Read back by the project's second decoder as the same indexed picture.
      const decoder = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'formats',
                                'png_by_another_decoder.py');
      const read = spawnSync('python3', [decoder, '--same', expected, await download.path()], { encoding: 'utf8' });
      assert.equal(read.status, 0, read.stdout + read.stderr);
    }
  },
  async reload() { await reload(page); },
};

test('the session draws, saves, opens and reloads as on the scripted host', async (t) => {
  for (const line of steps) {
    const [verb, ...args] = line.split(' ');
    await t.test(line, async () => {
      assert.ok(actions[verb], `unknown step ${verb}`);
      await actions[verb](...args);
      if (verb === 'frame' && args[0] === 'loaded' && process.env.MOSAK_WEB_SCREENSHOT)
        await page.screenshot({ path: process.env.MOSAK_WEB_SCREENSHOT });
    });
  }
});

test('the site folder holds what is served and nothing of the build', () => {
  assert.deepEqual(fs.readdirSync(webDir).sort(),
                   ['index.html', 'mosak.data', 'mosak.js', 'mosak.png', 'mosak.wasm', 'page.css', 'page.js']);
});

test('Alt+A gives the 4:3 shape and takes it back', async () => {
  const shape = async () => {
    await untilIdle();
    const r = await page.locator('#canvas').boundingBox();
    return r.height / r.width;
  };
  assert.equal(await shape(), 200 / 320);
  await page.keyboard.press('Alt+KeyA');
  assert.equal(await shape(), 240 / 320);
  await page.keyboard.press('Alt+KeyA');
  assert.equal(await shape(), 200 / 320);
});

test('the tab carries the title a window would', async () => {
  await page.keyboard.press('KeyL');
  await untilIdle();
  assert.match(await page.title(), /^mosak( \u2014 .+)? \u2014 Line$/);
  await page.keyboard.press('KeyP');
  await untilIdle();
  assert.match(await page.title(), /^mosak( \u2014 .+)? \u2014 Pencil$/);
});

test('a browser without WebAssembly is told so', async () => {
  const plain = await browser.newPage();
  await plain.addInitScript(() => { delete window.WebAssembly; });
  await plain.goto(url);
  const message = plain.locator('#message');
  await message.waitFor({ state: 'visible', timeout: 5000 });
  assert.match(await message.textContent(), /needs WebAssembly/);
  assert.equal(await plain.locator('main').isHidden(), true);
  await plain.close();
});

// The program waits in the browser's own event wait: ten quiet seconds cost
// the page next to nothing.
test('an idle page does no work', async () => {
  await pause(1000);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await taskSeconds();
  await pause(10000);
  const spent = (await taskSeconds()) - before;
  assert.ok(spent < 0.1, `the idle page worked ${spent.toFixed(3)} s in 10 s`);
});

test('Escape ends the program and the page says how to start again', async () => {
  await page.locator('#canvas').focus();
  await page.keyboard.press('Escape');
  const message = page.locator('#message');
  await message.waitFor({ state: 'visible', timeout: 5000 });
  assert.match(await message.textContent(), /mosak has ended\. Reload the page/);
});

// --- a person's own tabs, each test in a browser profile of its own

// Where the menu entries are, as the scripted host's run found them.
const menus = new Map(fs.readFileSync(path.join(expectedDir, 'menus.txt'), 'utf8').split('\n').filter(Boolean)
  .map((line) => { const [entry, title, place] = line.split('\t'); return [entry, [title, place]]; }));

async function profile(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, ...options });
  return context;
}
async function open(context) {
  const tab = await context.newPage();
  tab.on('pageerror', (e) => console.error('page error:', e.message));
  await tab.goto(url);
  await untilIdle(tab);
  return tab;
}
async function clickOn(tab, x, y) {
  await tab.mouse.move(...await at(x, y, tab));
  await pause(5);
  await tab.mouse.down();
  await pause(20);
  await tab.mouse.up();
  await pause(10);
}
async function pick(tab, entry) {
  for (const place of menus.get(entry)) {
    const [x, y] = place.split(' ').map(Number);
    await clickOn(tab, x, y);
  }
}
async function typeIn(tab, text) {
  await untilIdle(tab);
  await tab.keyboard.type(text);
  await tab.keyboard.press('Enter');
  await untilIdle(tab);
}
async function press(tab, key) {
  await untilIdle(tab);
  await tab.keyboard.press(key);
  await pause(20);
  await untilIdle(tab);
}
// The colours of the 24 x 20 pattern's cells, the pointer moved off them.
async function cells(tab) {
  await tab.mouse.move(...await at(300, 195, tab));
  await untilIdle(tab);
  await pause(50);
  await untilIdle(tab);
  const frame = await canvasFrame(tab);
  const rows = [];
  for (let j = 0; j < 20; j++) {
    let row = '';
    for (let i = 0; i < 24; i++) row += frame[((19 + 8 * j) * 320 + 9 + 8 * i) * 4] ? '#' : '.';
    rows.push(row);
  }
  return rows.join('\n');
}
// Cell (i, j)'s middle in screen pixels.
const cell = (i, j) => [9 + 8 * i, 19 + 8 * j];
// Loads the page again and waits for the new one: a question on leaving
// comes before it.
async function reload(tab) {
  await tab.evaluate(() => { window.leftBehind = true; });
  await tab.reload();
  await tab.waitForFunction(() => !window.leftBehind && window.Module && Module.page && Module.page.idle(),
                            null, { timeout: 15000 });
}
function listedNames(tab) {
  return tab.evaluate(() => [...document.querySelectorAll('#file-list option')].map((o) => o.value));
}

test('unsaved work is kept across a reload, a closed tab and Escape, and asked back', async () => {
  const context = await profile();
  let tab = await open(context);
  const asked = [];
  const answer = (t) => t.on('dialog', (d) => { asked.push(d.type()); d.accept(); });
  answer(tab);
  const blank = await cells(tab);
  await clickOn(tab, ...cell(3, 2));
  await clickOn(tab, ...cell(20, 17));
  const drawn = await cells(tab);
  assert.notEqual(drawn, blank);
  assert.match(await tab.title(), /^mosak \*( \u2014 |$)/, 'the tab title is the window title');

  // A reload asks "Leave site?" first; the next load asks for the pattern.
  await reload(tab);
  assert.deepEqual(asked.splice(0), ['beforeunload']);
  await press(tab, 'Enter');
  assert.equal(await cells(tab), drawn, 'Yes gives the pattern back');

  // A tab closed by mistake: a new tab of the page offers it back.
  const closed = new Promise((resolve) => tab.once('close', resolve));
  await tab.close({ runBeforeUnload: true });
  await closed;
  assert.deepEqual(asked.splice(0), ['beforeunload']);
  tab = await open(context);
  answer(tab);
  await press(tab, 'Enter');
  assert.equal(await cells(tab), drawn, 'Yes again, in a new tab');

  // Escape ends the program with the pattern kept; "No" sets it aside.
  await tab.keyboard.press('Escape');
  await tab.locator('#message').waitFor({ state: 'visible', timeout: 5000 });
  await reload(tab);
  assert.deepEqual(asked.splice(0), [], 'an ended program has nothing to lose');
  await press(tab, 'Escape');
  assert.equal(await cells(tab), blank, 'No leaves the start pattern');

  // Nothing unsaved: no question on leaving, nothing offered after.
  await reload(tab);
  assert.deepEqual(asked.splice(0), []);
  await press(tab, 'Enter');
  assert.equal(await cells(tab), blank);
  await context.close();
});

test('two tabs keep each other\'s files and see them', async () => {
  const context = await profile();
  const one = await open(context), two = await open(context);
  await clickOn(one, ...cell(1, 1));
  await pick(one, 'Save as...');
  await typeIn(one, 'one.pic');
  await clickOn(two, ...cell(5, 5));
  assert.match(await two.title(), /^mosak \*( \u2014 |$)/);
  await pick(two, 'Save as...');
  await typeIn(two, 'two.pic');
  assert.match(await two.title(), /^mosak \u2014 two\.pic( \u2014 |$)/, 'the tab title is the window title');
  await listed('two.pic', one);
  await listed('one.pic', two);
  await clickOn(one, ...cell(6, 6));
  await pick(one, 'Save');
  await untilIdle(one);
  const three = await open(context);
  assert.deepEqual(await listedNames(three), ['one.pic', 'two.pic']);
  await context.close();
});

// A 100 x 100 pattern, 470 clicks of the pencil on cells of their own (461
// once ended a page whose memory could not grow), and the page goes on.
test('a long pencil session on 100 x 100 fits', async () => {
  const context = await profile();
  const tab = await open(context);
  const errors = [];
  tab.on('pageerror', (e) => errors.push(e.message));
  const chooser = tab.waitForEvent('filechooser');
  await tab.click('#open');
  await (await chooser).setFiles({ name: 'big.pic', mimeType: 'application/octet-stream',
                                   buffer: Buffer.from([100, 100, ...new Array(10000).fill(0)]) });
  await listed('big.pic', tab);
  await tab.click('#file-list option[value="big.pic"]');
  await untilIdle(tab);
  const r = await tab.locator('#canvas').boundingBox();
  const away = async () => {
    await tab.mouse.move(r.x + 300.5 * r.width / 320, r.y + 195.5 * r.height / 200);
    await untilIdle(tab);
    return canvasFrame(tab);
  };
  // Every other screen pixel across the grid's rows: a cell each.
  const click = async (k) => {
    const x = 6 + 2 * (k % 90), y = 16 + 2 * Math.floor(k / 90);
    await tab.mouse.move(r.x + (x + 0.5) * r.width / 320, r.y + (y + 0.5) * r.height / 200);
    await tab.mouse.down();
    await tab.mouse.up();
  };
  const clicks = 470;
  for (let k = 0; k < clicks - 1; k++) await click(k);
  const before = await away();
  await click(clicks - 1);
  const after = await away();
  assert.notDeepEqual(after, before, 'the last click drew');
  await press(tab, 'Control+KeyZ');
  assert.deepEqual(await away(), before, 'and is undone');
  assert.deepEqual(errors, []);
  assert.match(await tab.title(), /^mosak \u2014 big\.pic \*/);
  await context.close();
});

test('a file dragged onto the page is copied in; a listed one opens, and is deleted after a question', async () => {
  const context = await profile();
  const tab = await open(context);
  const blank = await cells(tab);
  const picture = [24, 20, ...new Array(480).fill(0)];
  picture[2 + 0] = picture[2 + 2] = picture[2 + 24 + 1] = 15;
  const dropped = await tab.evaluateHandle((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], 'dragged.pic'));
    return data;
  }, picture);
  await tab.dispatchEvent('#screen', 'drop', { dataTransfer: dropped });
  await listed('dragged.pic', tab);
  await tab.click('#file-list option[value="dragged.pic"]');
  await untilIdle(tab);
  const opened = (await cells(tab)).split('\n');
  assert.equal(opened[0], '#.#' + '.'.repeat(21), 'the picture is the pattern');
  assert.equal(opened[1], '.#.' + '.'.repeat(21));
  assert.match(await tab.title(), /^mosak \u2014 dragged\.pic( |$)/);

  let question = '';
  tab.once('dialog', (d) => { question = d.message(); d.dismiss(); });
  await tab.click('#delete');
  assert.match(question, /Delete "dragged\.pic"/);
  assert.deepEqual(await listedNames(tab), ['dragged.pic'], 'kept when the answer is no');
  tab.once('dialog', (d) => d.accept());
  await tab.click('#delete');
  await untilIdle(tab);
  assert.deepEqual(await listedNames(tab), []);
  await reload(tab);
  assert.deepEqual(await listedNames(tab), [], 'gone from the browser too');
  assert.equal(await cells(tab), blank);
  await context.close();
});

// Names out of ASCII are the code page's inside the program: a file from
// the computer keeps its name through an open and a save.
test('a name outside ASCII finds its file, and a name leaving the folder is refused', async () => {
  const context = await profile();
  const tab = await open(context);
  const chooser = tab.waitForEvent('filechooser');
  await tab.click('#open');
  await (await chooser).setFiles({ name: 'caf\u00e9.pic', mimeType: 'application/octet-stream',
                                   buffer: Buffer.from([24, 20, 15, ...new Array(479).fill(0)]) });
  await listed('caf\u00e9.pic', tab);
  await tab.click('#file-list option[value="caf\u00e9.pic"]');
  await untilIdle(tab);
  assert.match(await tab.title(), /^mosak \u2014 caf\u00e9\.pic( |$)/);
  await clickOn(tab, ...cell(1, 1));
  await pick(tab, 'Save');
  await untilIdle(tab);
  assert.deepEqual(await listedNames(tab), ['caf\u00e9.pic']);
  const saved = await tab.evaluate(() => Array.from(FS.readFile('/mosak/caf\u00e9.pic')));
  assert.deepEqual(saved, [2, 2, 15, 0, 0, 15], 'saved over the same file, as its drawn corner');
  await context.close();
});

// What the page keeps for itself and what it leaves to the browser, seen by
// a listener after the page's own: a key left to the browser is not
// prevented.
test('keys mosak has no use for go to the browser, and its own stay', async () => {
  const context = await profile();
  const tab = await open(context);
  await tab.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (e) => {
      if (!['Control', 'Alt', 'Shift'].includes(e.key)) keysSeen.push(e.code + (e.defaultPrevented ? ' kept' : ' passed'));
    });
  });
  const seen = async (keys) => {
    await tab.evaluate(() => { keysSeen = []; });
    for (const k of keys) await press(tab, k);
    return tab.evaluate(() => keysSeen);
  };
  const blank = await cells(tab);
  await clickOn(tab, ...cell(4, 4));
  assert.deepEqual(await seen(['Control+KeyL', 'Control+KeyF', 'Alt+KeyD', 'F6', 'Control+Digit0']),
                   ['KeyL passed', 'KeyF passed', 'KeyD passed', 'F6 passed', 'Digit0 passed']);
  assert.deepEqual(await seen(['Control+KeyZ', 'Tab', 'KeyL', 'Alt+KeyA', 'Alt+KeyA']),
                   ['KeyZ kept', 'Tab kept', 'KeyL kept', 'KeyA kept', 'KeyA kept']);
  assert.equal(await cells(tab), blank, 'Ctrl+Z undid the click');
  await pick(tab, 'Save as...');
  assert.deepEqual(await seen(['Control+KeyL', 'Alt+KeyD', 'F6']), ['KeyL kept', 'KeyD kept', 'F6 kept'],
                   'a dialog takes every key');
  await press(tab, 'Escape');
  assert.deepEqual(await seen(['Control+KeyL']), ['KeyL passed']);
  await context.close();
});

// Positions faster than the page's frames reach it as one pointer event with
// the others coalesced into it: every one of them counts.
test('a fast stroke keeps every position', async () => {
  const context = await profile();
  const tab = await open(context);
  const cdp = await context.newCDPSession(tab);
  const [x0, y] = await at(...cell(0, 10), tab);
  const [x1] = await at(...cell(23, 10), tab);
  const mouse = (type, x, extra = {}) => cdp.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', ...extra });
  await mouse('mouseMoved', x0);
  await mouse('mousePressed', x0, { buttons: 1, clickCount: 1 });
  await Promise.all(Array.from({ length: 96 }, (_, k) => mouse('mouseMoved', x0 + (x1 - x0) * (k + 1) / 96, { buttons: 1 })));
  await mouse('mouseReleased', x1, { buttons: 0, clickCount: 1 });
  await untilIdle(tab);
  assert.equal((await cells(tab)).split('\n')[10], '#'.repeat(24));
  await context.close();
});

// The screenshot of the canvas, in the display's pixels, is the canvas's
// frame with every pixel a block of one whole size.
function decodePng(bytes) {
  const width = bytes.readUInt32BE(16), height = bytes.readUInt32BE(20), type = bytes[25];
  assert.equal(bytes[24], 8);
  const channels = { 2: 3, 6: 4 }[type];
  const chunks = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    if (bytes.toString('latin1', at + 4, at + 8) === 'IDAT') chunks.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels, out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const v = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? out[y * stride + i - channels] : 0;
      const b = y ? out[(y - 1) * stride + i] : 0;
      const c = y && i >= channels ? out[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predict = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + i] = (v + predict) & 0xFF;
    }
  }
  return { width, height, channels, pixels: out };
}

for (const ratio of [1.25, 1.5]) {
  test(`at a display scaling of ${ratio * 100} % every pixel is a block of one size`, async () => {
    const context = await profile({ deviceScaleFactor: ratio });
    const tab = await open(context);
    await clickOn(tab, ...cell(2, 2));
    await tab.mouse.move(...await at(300, 195, tab));
    await untilIdle(tab);
    const frame = await canvasFrame(tab);
    const box = await tab.locator('#canvas').boundingBox();
    const shot = decodePng(await tab.screenshot({ clip: box, scale: 'device' }));
    const scale = shot.width / 320;
    assert.ok(Number.isInteger(scale) && scale >= 2, `${shot.width} device pixels across`);
    assert.equal(shot.height, 200 * scale);
    assert.ok(Math.abs(box.width * ratio - 320 * scale) < 0.01, 'the whole scale in device pixels');
    for (let y = 0; y < shot.height; y++)
      for (let x = 0; x < shot.width; x++) {
        const s = (y * shot.width + x) * shot.channels, f = (Math.floor(y / scale) * 320 + Math.floor(x / scale)) * 4;
        for (let k = 0; k < 3; k++)
          if (shot.pixels[s + k] !== frame[f + k])
            assert.fail(`device pixel (${x}, ${y}) is not screen pixel (${Math.floor(x / scale)}, ${Math.floor(y / scale)})`);
      }
    await context.close();
  });
}

test('a narrow window puts the folder below the whole screen', async () => {
  const context = await profile({ viewport: { width: 480, height: 900 } });
  const tab = await open(context);
  const screenBox = await tab.locator('#canvas').boundingBox();
  const folderBox = await tab.locator('#folder').boundingBox();
  assert.ok(screenBox.x >= 0 && screenBox.x + screenBox.width <= 480, 'the screen is not cut off');
  assert.ok(folderBox.y >= screenBox.y + screenBox.height, 'the folder is below it');
  assert.match(await tab.locator('#origin').textContent(), /^http:\/\/127\.0\.0\.1:\d+$/);
  await context.close();
});

test('a page opened as a file says how to serve it', async () => {
  const tab = await browser.newPage();
  await tab.goto('file://' + path.join(webDir, 'index.html'));
  const message = tab.locator('#message');
  await message.waitFor({ state: 'visible', timeout: 5000 });
  assert.match(await message.textContent(), /make serve-web/);
  await tab.close();
});
