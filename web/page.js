// The page around mosak: its canvas, input, speaker and waits (the web host's
// other side, `Module.page`), and the program's folders, kept in the browser.
'use strict';

(function () {
  const folder = '/mosak', recovery = '/recovery';
  const width = 320, height = 200;
  const canvas = document.getElementById('canvas');
  const screen = document.getElementById('screen');
  const list = document.getElementById('file-list');
  const status = document.getElementById('status');

  function showMessage(text) {
    const message = document.getElementById('message');
    message.textContent = text;
    message.hidden = false;
  }

  if (location.protocol === 'file:') {
    showMessage('This page was opened as a file, and a browser loads mosak only from a web server. ' +
                'Serve the folder it is in and open its address: in a copy of mosak, `make serve-web` ' +
                'then http://127.0.0.1:8319/; or any web server, such as ' +
                '`python3 -m http.server --bind 127.0.0.1 8319` run in this folder.');
    document.querySelector('main').hidden = true;
    return;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage('mosak needs WebAssembly, which this browser does not offer or has turned off. ' +
                'Turn it on, or use a browser that has it.');
    document.querySelector('main').hidden = true;
    return;
  }

  // --- the screen: the largest whole scale that fits, square or 4:3 pixels
  // The scale is a whole number of the display's own pixels (not CSS ones),
  // and the canvas starts on a whole one, so that at any display scaling
  // every emulated pixel is a block of the same size.
  let tallPixels = false;

  function layout() {
    document.body.classList.toggle('tall', tallPixels);
    const ratio = window.devicePixelRatio || 1;
    const rows = tallPixels ? 240 : 200;
    const box = screen.getBoundingClientRect();
    const scale = Math.max(1, Math.floor(Math.min(box.width * ratio / width, box.height * ratio / rows)));
    const w = width * scale, h = rows * scale;
    // The page lays out in 64ths of a CSS pixel: a place that is a whole
    // number of display pixels is a whole multiple of `step` CSS pixels.
    let step = 1;
    while (step < 64 && Math.abs(step * ratio - Math.round(step * ratio)) > 1e-6) step++;
    const x = box.left + window.scrollX, y = box.top + window.scrollY;
    const place = (from, room, size) => Math.round((from + Math.max(0, room - size) / 2) / step) * step - from;
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    canvas.style.left = place(x, box.width, w / ratio) + 'px';
    canvas.style.top = place(y, box.height, h / ratio) + 'px';
    queue({ kind: kinds.Redraw });
  }

  // --- events, handed to the program in order when it polls
  const kinds = { Move: 1, ButtonDown: 2, ButtonUp: 3, KeyDown: 4, KeyUp: 5, Motion: 6, FocusLost: 7, Redraw: 8,
                  Attention: 9 };
  const events = [];
  let wake = null;
  let waiting = false;

  function queue(ev) {
    events.push(ev);
    if (wake) wake();
  }

  // In the display's pixels, as the scale is chosen; `r` is the canvas's place.
  function canvasPosition(e, r) {
    const ratio = window.devicePixelRatio || 1;
    return { x: Math.floor((e.clientX - r.left) * ratio), y: Math.floor((e.clientY - r.top) * ratio),
             w: Math.round(r.width * ratio), h: Math.round(r.height * ratio) };
  }

  // The mouse's own motion, while the pointer is locked: 2 mickeys a screen
  // pixel across and down, fractions carried to the next motion.
  let relative = false;
  let carryX = 0, carryY = 0;
  function locked() { return relative && document.pointerLockElement === canvas; }

  let held = 0;
  function pointer(e) {
    const r = canvas.getBoundingClientRect();
    const p = canvasPosition(e, r);
    if (locked()) {
      if (e.type === 'pointermove' && (e.movementX || e.movementY)) {
        const ratio = window.devicePixelRatio || 1;
        carryX += e.movementX * ratio * 2 * width / p.w;
        carryY += e.movementY * ratio * 2 * height / p.h;
        const dx = Math.trunc(carryX), dy = Math.trunc(carryY);
        carryX -= dx;
        carryY -= dy;
        if (dx || dy) queue({ kind: kinds.Motion, a: dx, b: dy });
      }
    } else {
      // A fast stroke's every position, not only the last of each frame.
      const moves = e.type === 'pointermove' && e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      for (const m of moves.length ? moves : [e]) {
        const q = canvasPosition(m, r);
        queue({ kind: kinds.Move, a: q.x, b: q.y, c: q.w, d: q.h });
      }
    }
    // Pointer events report further buttons of a held pointer as moves; the
    // button bits are the driver's own (1 left, 2 right, 4 middle).
    const buttons = e.buttons & 7;
    for (const bit of [1, 2, 4]) {
      if ((buttons & bit) === (held & bit)) continue;
      queue({ kind: buttons & bit ? kinds.ButtonDown : kinds.ButtonUp, a: bit, b: p.x, c: p.y,
              d: (p.w & 0xFFFF) | (p.h << 16) });
    }
    held = buttons;
  }

  canvas.addEventListener('pointerdown', (e) => {
    canvas.focus();
    startAudio();
    canvas.setPointerCapture(e.pointerId);
    pointer(e);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', pointer);
  canvas.addEventListener('pointerup', pointer);
  canvas.addEventListener('pointercancel', () => { held = 0; queue({ kind: kinds.FocusLost }); });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('blur', () => { held = 0; queue({ kind: kinds.FocusLost }); });

  // Keys the browser keeps: reload, its full screen, its tools.
  const browserKeys = new Set(['F5', 'F11', 'F12']);
  const modifierKeys = new Set(['ShiftLeft', 'ShiftRight', 'ControlLeft', 'ControlRight', 'AltLeft', 'AltRight']);
  // Outside its dialogs the program has no use for Ctrl or Alt with a key but
  // Ctrl+Z, Ctrl+Y, Alt+Enter and Alt+A, nor for the function keys: those go
  // to the browser (its address bar, find, print, zoom, history, F6...).
  // A dialog takes every key. Ctrl with Alt is AltGr, which types.
  function forBrowser(e) {
    if (browserKeys.has(e.code) || e.metaKey) return true;
    if (modifierKeys.has(e.code) || (e.ctrlKey && e.altKey)) return false;
    if (Module._page_takes_every_key && Module._page_takes_every_key()) return false;
    const letter = e.key.length === 1 ? e.key.toLowerCase() : '';
    if (e.ctrlKey) return letter !== 'z' && letter !== 'y';
    if (e.altKey) return letter !== 'a' && e.code !== 'Enter' && e.code !== 'NumpadEnter';
    return /^F[0-9]+$/.test(e.code);
  }
  const passed = new Set();  // keys down that went to the browser
  const shifts = new Set();
  function modifiers(e) {
    let left = shifts.has('ShiftLeft'), right = shifts.has('ShiftRight');
    if (e.shiftKey && !left && !right) left = true;
    if (!e.shiftKey) left = right = false;
    return (left ? 1 : 0) | (right ? 2 : 0) | (e.ctrlKey ? 4 : 0) | (e.altKey ? 8 : 0) |
           (e.getModifierState('NumLock') ? 16 : 0) | (e.getModifierState('CapsLock') ? 32 : 0) |
           (e.getModifierState('ScrollLock') ? 64 : 0);
  }
  function key(e, down) {
    if (down && forBrowser(e)) {
      passed.add(e.code);
      return;
    }
    if (!down && passed.delete(e.code)) return;
    if (e.code === 'ShiftLeft' || e.code === 'ShiftRight') {
      if (down) shifts.add(e.code); else shifts.delete(e.code);
    }
    if (down) startAudio();
    queue({ kind: down ? kinds.KeyDown : kinds.KeyUp, a: modifiers(e), b: e.repeat ? 1 : 0,
            code: e.code, key: e.key });
    e.preventDefault();
  }
  canvas.addEventListener('keydown', (e) => key(e, true));
  canvas.addEventListener('keyup', (e) => key(e, false));

  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  new ResizeObserver(layout).observe(screen);

  // --- the canvas's painter: in a worker where the browser lets one draw on
  // the canvas, so that a frame costs the page's own thread only handing on
  // what changed, and drawing and showing it is the worker's work. It keeps
  // the picture and draws the program's arrow over it, so a moving arrow is
  // only its place: the painter draws the two places again.
  function painting(on) {
    const context = on.getContext('2d', { alpha: false });
    const w = on.width, h = on.height;
    // Pixels are copied whole, as 32-bit words of the bytes R, G, B, A.
    const picture = new Uint32Array(w * h);
    let shape = null, arrow = null;  // the arrow's pixels, alpha and size; its tip [x, y]
    function arrowArea(at) {
      if (!at || !shape) return null;
      const x0 = Math.max(at[0], 0), y0 = Math.max(at[1], 0);
      const x1 = Math.min(at[0] + shape.w, w), y1 = Math.min(at[1] + shape.h, h);
      return x1 > x0 && y1 > y0 ? { x: x0, y: y0, w: x1 - x0, h: y1 - y0 } : null;
    }
    function unite(a, b) {
      if (!a || !b) return a || b;
      const x = Math.min(a.x, b.x), y = Math.min(a.y, b.y);
      return { x, y, w: Math.max(a.x + a.w, b.x + b.w) - x, h: Math.max(a.y + a.h, b.y + b.h) - y };
    }
    // The picture over `r`, and the arrow over it where it lies there.
    function put(r) {
      const image = new ImageData(r.w, r.h);
      const out = new Uint32Array(image.data.buffer);
      for (let row = 0; row < r.h; row++) {
        const from = (r.y + row) * w + r.x;
        out.set(picture.subarray(from, from + r.w), row * r.w);
      }
      const a = arrowArea(arrow);
      if (a) {
        for (let y = Math.max(a.y, r.y); y < Math.min(a.y + a.h, r.y + r.h); y++)
          for (let x = Math.max(a.x, r.x); x < Math.min(a.x + a.w, r.x + r.w); x++) {
            const at = (y - arrow[1]) * shape.w + x - arrow[0];
            if (shape.alpha[at]) out[(y - r.y) * r.w + x - r.x] = shape.pixels[at];
          }
      }
      context.putImageData(image, r.x, r.y);
    }
    return (m) => {
      if (m.shape) {
        const bytes = m.shape.pixels;
        shape = { w: m.shape.w, h: m.shape.h, pixels: new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length >> 2),
                  alpha: Uint8Array.from({ length: bytes.length >> 2 }, (_, i) => bytes[i * 4 + 3]) };
        return null;
      }
      let changed = null;
      if (m.pixels) {
        const rows = new Uint32Array(m.pixels);
        for (let row = 0; row < m.h; row++)
          picture.set(rows.subarray(row * m.w, (row + 1) * m.w), (m.y + row) * w + m.x);
        changed = { x: m.x, y: m.y, w: m.w, h: m.h };
      }
      const to = m.arrow === undefined ? arrow : m.arrow;
      if (!to !== !arrow || (to && (to[0] !== arrow[0] || to[1] !== arrow[1]))) {
        changed = unite(changed, unite(arrowArea(arrow), arrowArea(to)));
        arrow = to;
      }
      if (changed) put(changed);
      return m.read ? context.getImageData(0, 0, w, h).data : null;
    };
  }
  // The worker's own script: paints what it is sent, reads the canvas back
  // when asked, and says when what it painted shows.
  function painterMain(painting) {
    let paint = null;
    const nextFrame = self.requestAnimationFrame || ((f) => setTimeout(f, 20));
    self.onmessage = (e) => {
      if (e.data.canvas) { paint = painting(e.data.canvas); return; }
      const read = paint(e.data);
      if (read) self.postMessage({ read }, [read.buffer]);
      if (e.data.shown) nextFrame(() => self.postMessage({ shown: e.data.shown }));
    };
  }
  function painterInWorker() {
    const source = '(' + painterMain + ')(' + painting + ');';
    const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    const offscreen = canvas.transferControlToOffscreen();
    worker.postMessage({ canvas: offscreen }, [offscreen]);
    const reads = [];
    let sent = 0, shown = 0, asked = 0;
    worker.onmessage = (e) => {
      if (e.data.read) reads.shift()(new Uint8Array(e.data.read.buffer));
      if (e.data.shown) shown = e.data.shown;
    };
    return {
      paint(m) { sent++; worker.postMessage(m, m.pixels ? [m.pixels] : []); },
      read() { return new Promise((resolve) => { reads.push(resolve); worker.postMessage({ read: true }); }); },
      // Whether all it was given shows on the page: asked of the worker
      // only when the page wants to know.
      showing() {
        if (shown === sent) return true;
        if (asked !== sent) { asked = sent; worker.postMessage({ shown: sent }); }
        return false;
      },
    };
  }
  function painterHere() {
    const paint = painting(canvas);
    return {
      paint,
      read() { return Promise.resolve(new Uint8Array(paint({ read: true }).buffer)); },
      showing() { return true; },
    };
  }
  const painter = canvas.transferControlToOffscreen && typeof Worker === 'function' ? painterInWorker() : painterHere();

  // What the program's frame changed: a rectangle of its 320 x 200 RGBA
  // pixels, if any, and where the arrow's tip is (-1 when it is hidden).
  function present(frame, x, y, w, h, arrowX, arrowY) {
    const m = { arrow: arrowX < 0 ? null : [arrowX, arrowY] };
    if (w > 0 && h > 0) {
      const pixels = new Uint8ClampedArray(w * h * 4);
      for (let row = 0; row < h; row++) {
        const from = ((y + row) * width + x) * 4;
        pixels.set(frame.subarray(from, from + w * 4), row * w * 4);
      }
      Object.assign(m, { x, y, w, h, pixels: pixels.buffer });
    }
    painter.paint(m);
  }
  function arrowShape(pixels, w, h) { painter.paint({ shape: { pixels, w, h } }); }

  // --- the speaker: a quiet square wave, once the page may play sound
  let audio = null, oscillator = null, toneHz = 0;
  function startAudio() {
    if (audio || typeof AudioContext !== 'function') return;
    audio = new AudioContext();
    if (toneHz) tone(toneHz);
  }
  function tone(hz) {
    toneHz = hz;
    if (!audio) return;
    if (!hz) {
      if (oscillator) oscillator.stop();
      oscillator = null;
      return;
    }
    if (!oscillator) {
      const gain = audio.createGain();
      gain.gain.value = 0.04;
      gain.connect(audio.destination);
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      oscillator.connect(gain);
      oscillator.start();
    }
    oscillator.frequency.value = hz;
  }

  // --- a turn for the page: at once, or until the next event or `ms`
  const turns = new MessageChannel();
  const turnsWaiting = [];
  turns.port1.onmessage = () => turnsWaiting.shift()();

  function wait(ms) {
    if (ms === 0) {
      return new Promise((resolve) => { turnsWaiting.push(resolve); turns.port2.postMessage(0); });
    }
    // The program waits: what it saved since it last did is stored now, not
    // on every turn of a busy stretch.
    saveFolders();
    return new Promise((resolve) => {
      let timer = 0;
      wake = () => {
        wake = null;
        waiting = false;
        clearTimeout(timer);
        resolve();
      };
      if (ms > 0) timer = setTimeout(wake, ms);
      waiting = ms < 0;
    });
  }

  // --- the program's folders, kept in the browser's IndexedDB file by file
  // Each file is a record of its own: a tab stores the files it changed and
  // removes those it removed, never the folder as a whole, so two tabs keep
  // each other's files, and a tab tells the others what it stored. The
  // recovery folder's files are kept under the tab that wrote them, and a tab
  // is given only those of tabs no longer open.
  let store = null, ready = false, running = true;
  const kept = new Map();  // a path in the folders -> { key, sig } as stored
  const others = typeof BroadcastChannel === 'function' ? new BroadcastChannel('mosak-folder') : null;

  function request(r) {
    return new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  }
  function done(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onerror = tx.onabort = () => reject(tx.error || new Error('not stored'));
    });
  }

  // The folder the page kept before it kept files one by one, once.
  async function takeOverWholeFolder(db) {
    if (!indexedDB.databases || !(await indexedDB.databases()).some((d) => d.name === folder)) return;
    const old = await request(indexedDB.open(folder));
    if (old.objectStoreNames.contains('FILE_DATA')) {
      const tx = old.transaction('FILE_DATA');
      const [keys, values] = await Promise.all([request(tx.objectStore('FILE_DATA').getAllKeys()),
                                                request(tx.objectStore('FILE_DATA').getAll())]);
      const put = db.transaction('files', 'readwrite');
      keys.forEach((key, i) => {
        const name = String(key).slice(folder.length + 1);
        if (String(key).startsWith(folder + '/') && fileName(name) === name && values[i].contents)
          put.objectStore('files').put({ bytes: new Uint8Array(values[i].contents),
                                         time: new Date(values[i].timestamp).getTime() }, 'folder/' + name);
      });
      await done(put);
    }
    old.close();
    indexedDB.deleteDatabase(folder);
  }

  async function openStore() {
    const r = indexedDB.open('mosak', 1);
    let fresh = false;
    r.onupgradeneeded = () => { fresh = true; r.result.createObjectStore('files'); };
    const db = await request(r);
    if (fresh) await takeOverWholeFolder(db);
    return db;
  }

  // This tab's name, the same across its reloads, and the lock that tells
  // other tabs it is open. A copied tab (which copies the name) finds the
  // lock held and takes a name of its own; a reload finds it freed, at once
  // or a moment later.
  let tab = sessionStorage.getItem('mosak-tab') || newTabName();
  function newTabName() { return Date.now().toString(36) + Math.random().toString(36).slice(2, 10); }
  function holdLock(name, ms) {
    return new Promise((resolve) => {
      const give = new AbortController();
      const timer = setTimeout(() => give.abort(), ms);
      navigator.locks.request('mosak-tab-' + name, { signal: give.signal }, () => {
        clearTimeout(timer);
        resolve(true);
        return new Promise(() => {});
      }).catch(() => resolve(false));
    });
  }
  async function claimTab() {
    if (!navigator.locks) return new Set();
    if (!(await holdLock(tab, 1500))) {
      tab = newTabName();
      await holdLock(tab, 1500);
    }
    sessionStorage.setItem('mosak-tab', tab);
    const open = new Set((await navigator.locks.query()).held.map((l) => l.name)
      .filter((n) => n.startsWith('mosak-tab-')).map((n) => n.slice(10)));
    open.delete(tab);
    return open;
  }

  function keyOf(path) {
    return path.startsWith(recovery + '/') ? 'recovery/' + tab + path.slice(recovery.length)
                                           : 'folder' + path.slice(folder.length);
  }
  function pathOf(key, openTabs) {
    if (key.startsWith('folder/')) return folder + key.slice(6);
    const owned = /^recovery\/([^/]+)(\/[^/]+)$/.exec(key);
    return owned && !openTabs.has(owned[1]) ? recovery + owned[2] : null;
  }
  function sigOf(st) { return st.size + ':' + st.mtime.getTime(); }
  function place(path, record) {
    FS.writeFile(path, record.bytes);
    FS.utime(path, record.time, record.time);
    return sigOf(FS.stat(path));
  }

  function filesIn(dir) {
    const files = [];
    for (const name of FS.readdir(dir)) {
      const st = FS.stat(dir + '/' + name);
      if (FS.isFile(st.mode)) files.push({ name, path: dir + '/' + name, size: st.size, sig: sigOf(st) });
    }
    return files;
  }
  function folderFiles() {
    return filesIn(folder).sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  }

  // The list shows what is kept: it is refreshed once a change is stored.
  let choose = null;  // a name to select once it is listed
  function showFiles() {
    const files = folderFiles();
    const chosen = choose || list.value;
    choose = null;
    list.replaceChildren(...files.map((f) => {
      const option = document.createElement('option');
      option.value = f.name;
      option.textContent = f.name + ' (' + f.size + (f.size === 1 ? ' byte)' : ' bytes)');
      return option;
    }));
    if (files.some((f) => f.name === chosen)) list.value = chosen;
    chosenChanged();
  }
  function chosenChanged() {
    document.getElementById('download').disabled = !list.value;
    document.getElementById('delete').disabled = !list.value;
  }

  async function loadFolders() {
    FS.mkdir(folder);
    FS.mkdir(recovery);
    Module.addRunDependency('folders');
    try {
      const openTabs = await claimTab();
      store = await openStore();
      const tx = store.transaction('files');
      const [keys, records] = await Promise.all([request(tx.objectStore('files').getAllKeys()),
                                                 request(tx.objectStore('files').getAll())]);
      keys.forEach((key, i) => {
        const path = pathOf(String(key), openTabs);
        if (path && !kept.has(path)) kept.set(path, { key, sig: place(path, records[i]) });
      });
    } catch (err) {
      status.textContent = 'The folder kept in this browser could not be read: ' + err;
    }
    FS.chdir(folder);
    ready = true;
    showFiles();
    Module.removeRunDependency('folders');
  }

  // What changed since the last store goes to the browser: the program's
  // unsaved pattern first, as the page may be left at any moment.
  // The folders are looked through only after a change to a file of the
  // runtime (`touched`), or when the page may be left (`everything`).
  let storing = false, again = false, touched = true;
  function noticeChanges() {
    for (const name of ['write', 'truncate', 'ftruncate', 'allocate', 'msync', 'mknod', 'rename', 'unlink',
                        'rmdir', 'symlink', 'utime', 'chmod']) {
      const call = FS[name];
      if (typeof call === 'function') FS[name] = function (...args) { touched = true; return call.apply(this, args); };
    }
  }
  function saveFolders(everything) {
    if (!ready || !store) return;
    if (running && Module._page_keep_unsaved_work) Module._page_keep_unsaved_work();
    if (storing) { again = true; return; }
    if (!touched && everything !== true) return;
    touched = false;
    const now = new Map([...filesIn(folder), ...filesIn(recovery)].map((f) => [f.path, f]));
    const puts = [...now.values()].filter((f) => !kept.has(f.path) || kept.get(f.path).sig !== f.sig);
    const gone = [...kept.keys()].filter((path) => !now.has(path));
    if (!puts.length && !gone.length) return;
    const tx = store.transaction('files', 'readwrite');
    const files = tx.objectStore('files');
    const stored = puts.map((f) => {
      const key = kept.has(f.path) ? kept.get(f.path).key : keyOf(f.path);
      files.put({ bytes: FS.readFile(f.path), time: FS.stat(f.path).mtime.getTime() }, key);
      return [f.path, { key, sig: f.sig }];
    });
    for (const path of gone) files.delete(kept.get(path).key);
    storing = true;
    done(tx).then(() => {
      for (const [path, entry] of stored) kept.set(path, entry);
      for (const path of gone) kept.delete(path);
      const names = (paths) => paths.filter((p) => p.startsWith(folder + '/')).map((p) => p.slice(folder.length + 1));
      const news = { stored: names(stored.map(([p]) => p)), removed: names(gone) };
      if (others && (news.stored.length || news.removed.length)) others.postMessage(news);
    }, (err) => {
      status.textContent = 'The folder could not be kept in this browser: ' + err;
    }).finally(() => {
      storing = false;
      showFiles();
      if (again) { again = false; saveFolders(true); }
    });
  }

  // Another tab stored or removed files of the folder.
  if (others) others.onmessage = async (e) => {
    if (!ready || !store) return;
    for (const name of e.data.removed) {
      const path = folder + '/' + name;
      if (!kept.has(path)) continue;
      try { FS.unlink(path); } catch (err) { /* gone already */ }
      kept.delete(path);
    }
    const tx = store.transaction('files');
    const records = await Promise.all(e.data.stored.map((name) => request(tx.objectStore('files').get('folder/' + name))));
    e.data.stored.forEach((name, i) => {
      if (records[i] && fileName(name) === name) kept.set(folder + '/' + name, { key: 'folder/' + name, sig: place(folder + '/' + name, records[i]) });
    });
    showFiles();
  };

  // A name as the folder can hold it: the chooser gives base names already.
  function fileName(name) {
    const base = String(name).split('/').pop();
    return base && base !== '.' && base !== '..' && !base.includes('\0') ? base : null;
  }

  // Files from the computer, by the chooser or dropped on the page.
  async function copyIn(fileList) {
    const copied = [];
    for (const file of fileList) {
      const name = fileName(file.name);
      if (!name) continue;
      FS.writeFile(folder + '/' + name, new Uint8Array(await file.arrayBuffer()));
      copied.push(name);
    }
    if (copied.length) {
      status.textContent = 'Copied into the folder: ' + copied.join(', ');
      choose = copied[copied.length - 1];
      saveFolders();
    }
    canvas.focus();
  }

  // --- names: the program spells them in its code page, the folder in Unicode
  let codePage = null;
  function codePageOf() {
    if (!codePage) {
      const at = Module._page_code_page() >> 1;
      codePage = Array.from(HEAPU16.subarray(at, at + 256));
    }
    return codePage;
  }
  function unicodeName(ptr) {
    const table = codePageOf();
    let name = '';
    for (let p = ptr; HEAPU8[p]; p++) name += String.fromCharCode(HEAPU8[p] < 128 ? HEAPU8[p] : table[HEAPU8[p]]);
    return name;
  }
  // The name's bytes in the code page, or null when it has a character the
  // code page lacks.
  // UTF-8 where the bytes are UTF-8, the code page's characters elsewhere:
  // a window title names the file in the program's own spelling.
  function mixedText(ptr) {
    const table = codePageOf();
    let text = '';
    for (let p = ptr; HEAPU8[p];) {
      const b = HEAPU8[p];
      const n = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 1;
      let ok = b < 0x80 || n > 1;
      for (let k = 1; ok && k < n; k++) ok = (HEAPU8[p + k] & 0xC0) === 0x80;
      if (ok && n > 1) {
        text += new TextDecoder().decode(HEAPU8.slice(p, p + n));
        p += n;
      } else {
        text += String.fromCharCode(b < 128 ? b : table[b]);
        p++;
      }
    }
    return text;
  }
  function codePageName(name) {
    const table = codePageOf();
    const bytes = [];
    for (const ch of name) {
      const c = ch.codePointAt(0);
      const b = c < 128 ? c : table.indexOf(c, 128);
      if (b < 1) return null;
      bytes.push(b);
    }
    return bytes;
  }

  function openListed(name) {
    const bytes = codePageName(name);
    if (!bytes || !Module._page_open_file) {
      status.textContent = bytes ? 'mosak is not running.' : 'mosak cannot spell the name "' + name + '": rename the file and copy it in again.';
      return;
    }
    const at = Module._malloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    Module._page_open_file(at);
    Module._free(at);
    canvas.focus();
    queue({ kind: kinds.Attention });
  }

  document.getElementById('open').addEventListener('click', () => document.getElementById('chooser').click());
  document.getElementById('chooser').addEventListener('change', async (e) => {
    await copyIn(e.target.files);
    e.target.value = '';
  });
  document.addEventListener('dragover', (e) => {
    if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', (e) => {
    if (!e.dataTransfer || !e.dataTransfer.files.length) return;
    e.preventDefault();
    copyIn(e.dataTransfer.files);
  });
  list.addEventListener('change', chosenChanged);
  list.addEventListener('click', (e) => {
    const option = e.target.closest && e.target.closest('option');
    if (option) openListed(option.value);
  });
  list.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && list.value) openListed(list.value);
  });
  function chosenFile() {
    const name = list.value;
    if (!name) return null;
    try {
      return { name, bytes: FS.readFile(folder + '/' + name) };
    } catch (err) {
      status.textContent = 'No file "' + name + '" in the folder any more.';
      showFiles();
      return null;
    }
  }
  document.getElementById('download').addEventListener('click', () => {
    const file = chosenFile();
    if (!file) return;
    const url = URL.createObjectURL(new Blob([file.bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  });
  document.getElementById('delete').addEventListener('click', () => {
    const file = chosenFile();
    if (!file || !confirm('Delete "' + file.name + '" from the folder? It cannot be brought back.')) return;
    FS.unlink(folder + '/' + file.name);
    status.textContent = 'Deleted from the folder: ' + file.name;
    saveFolders();
  });

  // Leaving with unsaved work asks first; however the page is left, what is
  // unsaved is kept for the next load.
  window.addEventListener('beforeunload', (e) => {
    if (!running || !Module._page_has_unsaved_work || !Module._page_has_unsaved_work()) return;
    e.preventDefault();
    e.returnValue = '';
  });
  window.addEventListener('pagehide', () => saveFolders(true));
  document.addEventListener('visibilitychange', () => { if (document.hidden) saveFolders(true); });

  // The folder is the browser's to keep for this address alone; asked to keep
  // it for good, a browser no longer clears it when space runs short.
  document.getElementById('origin').textContent = location.origin;
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted().then((yes) => yes || navigator.storage.persist()).then((yes) => {
      document.getElementById('kept-how').textContent = yes
        ? 'The browser keeps it until this site\'s data is cleared.'
        : 'The browser may clear it when space runs short: download what you want to keep.';
    }, () => {});
  }

  // --- the module: mosak.js finds this before it runs
  window.Module = {
    canvas,
    preRun: [loadFolders],
    // The program's names reach the folder through the runtime's one reading
    // of a path, spelt in Unicode.
    onRuntimeInitialized() {
      if (typeof SYSCALLS === 'object' && SYSCALLS.getStr) SYSCALLS.getStr = unicodeName;
      noticeChanges();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    page: {
      present,
      arrowShape,
      // The canvas's pixels as it shows them, bytes R, G, B, A.
      shownFrame: () => painter.read(),
      tone,
      wait,
      setTitle(title) { document.title = mixedText(title); },
      nextEvent() { return events.shift() || null; },
      toggleTallPixels() { tallPixels = !tallPixels; layout(); },
      toggleFullscreen() {
        if (document.fullscreenElement) document.exitFullscreen();
        else if (screen.requestFullscreen) screen.requestFullscreen().catch(() => {});
      },
      relativeMotion(on) {
        relative = !!on;
        carryX = carryY = 0;
        if (relative && canvas.requestPointerLock) canvas.requestPointerLock();
        else if (!relative && document.pointerLockElement === canvas) document.exitPointerLock();
      },
      programEnded() {
        running = false;
        saveFolders(true);
        tone(0);
        showMessage('mosak has ended. Reload the page to start it again; the folder keeps its files.');
      },
      // Nothing left to do until the next event: tests wait for this.
      idle() { return waiting && events.length === 0 && !storing && !again && painter.showing(); },
      folder,
    },
  };

  layout();
  canvas.focus();
  const script = document.createElement('script');
  script.src = 'mosak.js';
  script.onerror = () => showMessage('mosak.js could not be loaded: build the page with `make web`.');
  document.body.appendChild(script);
})();
