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
  const base64 = await on.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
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
    const png = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    const out = path.join(expectedDir, name + '.actual.png');
    fs.writeFileSync(out, Buffer.from(png.split(',')[1], 'base64'));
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
    assert.deepEqual(bytes, fs.readFileSync(path.join(expectedDir, name + '.bytes')), `${name}: the bytes`);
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
