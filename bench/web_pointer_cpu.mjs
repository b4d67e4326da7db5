// The web page's cost while the pointer moves over its screen: the CPU time
// of the renderer process (all its threads) for the same pointer path over
// mosak's canvas and over an empty canvas page of the same size, in
// interleaved rounds of one run; prints the median ratio, and the same for
// the main thread's task time alone (the DevTools protocol's TaskDuration).
//
//   node bench/web_pointer_cpu.mjs <site folder> <playwright-core folder>
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const [site, deps] = process.argv.slice(2);
const { chromium } = createRequire(path.join(deps, 'x.js'))('playwright-core');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname.slice(1) || 'index.html';
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site) || !fs.existsSync(file)) { res.writeHead(404).end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;
// A browser each, so that each page's renderer process is its own and its
// CPU time (every thread of it: workers, raster and compositor too) can be read.
const launch = () => chromium.launch({ executablePath: process.env.MOSAK_CHROMIUM || '/usr/bin/chromium',
                                       args: ['--disable-gpu', '--no-first-run', '--disable-background-networking'] });
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const viewport = { width: 1280, height: 800 };

const browser = await launch();
const mosak = await browser.newPage({ viewport });
await mosak.goto(url);
await mosak.waitForFunction(() => window.Module && Module.page && Module.page.idle(), null, { timeout: 15000 });
const box = await mosak.locator('#canvas').boundingBox();
// The pages set beside it: an empty canvas of the same size and place (the
// baseline), and two that show what any page pays for the same moves: one
// whose listener only reads each move, one that moves a 16 x 16 square over
// its canvas at each move, the least a page showing the pointer's place does.
const canvas = `<body style="margin:0;background:#000"><canvas width="320" height="200" style="position:absolute;` +
               `left:${box.x}px;top:${box.y}px;width:${box.width}px;height:${box.height}px"></canvas>`;
const listening = `<script>let sum = 0; addEventListener('pointermove', (e) => { sum += e.clientX; });</script>`;
const square = `<script>const g = document.querySelector('canvas').getContext('2d'); let at = [0, 0];
  const white = new ImageData(new Uint8ClampedArray(16 * 16 * 4).fill(255), 16, 16);
  addEventListener('pointermove', (e) => {
    g.clearRect(at[0], at[1], 16, 16);
    at = [Math.floor((e.clientX - ${box.x}) * 320 / ${box.width}), Math.floor((e.clientY - ${box.y}) * 200 / ${box.height})];
    g.putImageData(white, at[0], at[1]);
  });</script>`;
async function plainPage(html) {
  const page = await (await launch()).newPage({ viewport });
  await page.setContent(html + '</body>');
  return page;
}
const empty = await plainPage(canvas), listener = await plainPage(canvas + listening),
      mover = await plainPage(canvas + square);

// The CPU seconds of every renderer process of a browser so far.
async function rendererSeconds(system) {
  const { processInfo } = await system.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

// Two seconds of the pointer going round over the screen, a move every 8 ms:
// the renderer's CPU seconds, and its main thread's task seconds.
async function spentOn(page) {
  await page.bringToFront();
  const cdp = await page.context().newCDPSession(page);
  const system = await page.context().browser().newBrowserCDPSession();
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await pause(300);
  const cpu0 = await rendererSeconds(system), task0 = await task();
  for (let k = 0; k < 250; k++) {
    const a = k / 20;
    await page.mouse.move(box.x + box.width * (0.5 + 0.4 * Math.cos(a)), box.y + box.height * (0.5 + 0.4 * Math.sin(a)));
    await pause(8);
  }
  await pause(300);
  const spent = { cpu: (await rendererSeconds(system)) - cpu0, task: (await task()) - task0 };
  await cdp.detach();
  await system.detach();
  return spent;
}

const ratios = [], taskRatios = [], listenerRatios = [], moverRatios = [];
const ms = (s) => (s * 1000).toFixed(1);
for (let round = 0; round < 5; round++) {
  const page = await spentOn(mosak), plain = await spentOn(empty);
  const listened = await spentOn(listener), moved = await spentOn(mover);
  ratios.push(page.cpu / plain.cpu);
  taskRatios.push(page.task / plain.task);
  listenerRatios.push(listened.cpu / plain.cpu);
  moverRatios.push(moved.cpu / plain.cpu);
  console.log(`round ${round + 1}: renderer CPU mosak ${ms(page.cpu)} ms, empty canvas ${ms(plain.cpu)} ms, ` +
              `listener ${ms(listened.cpu)} ms, moving square ${ms(moved.cpu)} ms; ` +
              `main thread tasks ${ms(page.task)} ms, ${ms(plain.task)} ms`);
}
const median = (list) => list.sort((a, b) => a - b)[2].toFixed(2);
console.log(`web_pointer_listener_only_vs_empty_canvas: ${median(listenerRatios)} (median of 5 rounds)`);
console.log(`web_pointer_moving_square_vs_empty_canvas: ${median(moverRatios)} (median of 5 rounds)`);
console.log(`web_pointer_main_thread_vs_empty_canvas: ${median(taskRatios)} (median of 5 rounds)`);
console.log(`web_pointer_cpu_vs_empty_canvas: ${median(ratios)} (median of 5 rounds)`);
for (const page of [mosak, empty, listener, mover]) await page.context().browser().close();
server.close();
