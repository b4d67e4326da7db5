// The web page's cost while the pointer moves over its screen: the
// renderer's main-thread task time (the DevTools protocol's TaskDuration) for
// the same pointer path over mosak's canvas and over an empty canvas page of
// the same size, in interleaved rounds of one run; prints the median ratio.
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
const browser = await chromium.launch({ executablePath: process.env.MOSAK_CHROMIUM || '/usr/bin/chromium',
                                        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking'] });
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const viewport = { width: 1280, height: 800 };

const mosak = await browser.newPage({ viewport });
await mosak.goto(url);
await mosak.waitForFunction(() => window.Module && Module.page && Module.page.idle(), null, { timeout: 15000 });
const box = await mosak.locator('#canvas').boundingBox();
const empty = await browser.newPage({ viewport });
await empty.setContent(`<body style="margin:0;background:#000"><canvas width="320" height="200" style="position:absolute;` +
                       `left:${box.x}px;top:${box.y}px;width:${box.width}px;height:${box.height}px"></canvas></body>`);

// Two seconds of the pointer going round over the screen, a move every 8 ms.
async function taskSeconds(page) {
  await page.bringToFront();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const read = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await pause(300);
  const before = await read();
  for (let k = 0; k < 250; k++) {
    const a = k / 20;
    await page.mouse.move(box.x + box.width * (0.5 + 0.4 * Math.cos(a)), box.y + box.height * (0.5 + 0.4 * Math.sin(a)));
    await pause(8);
  }
  await pause(300);
  const spent = (await read()) - before;
  await cdp.detach();
  return spent;
}

const ratios = [];
for (let round = 0; round < 5; round++) {
  const page = await taskSeconds(mosak), plain = await taskSeconds(empty);
  ratios.push(page / plain);
  console.log(`round ${round + 1}: mosak ${(page * 1000).toFixed(1)} ms, empty canvas ${(plain * 1000).toFixed(1)} ms`);
}
ratios.sort((a, b) => a - b);
console.log(`web_pointer_cpu_vs_empty_canvas: ${ratios[2].toFixed(2)} (median of 5 rounds)`);
await browser.close();
server.close();
