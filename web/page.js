// The page around mosak: its canvas, input, speaker and waits (the web host's
// other side, `Module.page`), and the program's folder, kept in the browser.
'use strict';

(function () {
  const folder = '/mosak';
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

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage('mosak needs WebAssembly, which this browser does not offer or has turned off. ' +
                'Turn it on, or use a browser that has it.');
    document.querySelector('main').hidden = true;
    return;
  }

  // --- the screen: the largest whole scale that fits, square or 4:3 pixels
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(width, height);
  let tallPixels = false;

  function layout() {
    const rows = tallPixels ? 240 : 200;
    const scale = Math.max(1, Math.floor(Math.min(screen.clientWidth / width, screen.clientHeight / rows)));
    canvas.style.width = width * scale + 'px';
    canvas.style.height = rows * scale + 'px';
    queue({ kind: kinds.Redraw });
  }

  // --- events, handed to the program in order when it polls
  const kinds = { Move: 1, ButtonDown: 2, ButtonUp: 3, KeyDown: 4, KeyUp: 5, Motion: 6, FocusLost: 7, Redraw: 8 };
  const events = [];
  let wake = null;
  let waiting = false;

  function queue(ev) {
    events.push(ev);
    if (wake) wake();
  }

  function canvasPosition(e) {
    const r = canvas.getBoundingClientRect();
    return { x: Math.floor(e.clientX - r.left), y: Math.floor(e.clientY - r.top),
             w: Math.round(r.width), h: Math.round(r.height) };
  }

  // The mouse's own motion, while the pointer is locked: 2 mickeys a screen
  // pixel across and down, fractions carried to the next motion.
  let relative = false;
  let carryX = 0, carryY = 0;
  function locked() { return relative && document.pointerLockElement === canvas; }

  let held = 0;
  function pointer(e) {
    const p = canvasPosition(e);
    if (locked()) {
      if (e.type === 'pointermove' && (e.movementX || e.movementY)) {
        carryX += e.movementX * 2 * width / p.w;
        carryY += e.movementY * 2 * height / p.h;
        const dx = Math.trunc(carryX), dy = Math.trunc(carryY);
        carryX -= dx;
        carryY -= dy;
        if (dx || dy) queue({ kind: kinds.Motion, a: dx, b: dy });
      }
    } else {
      queue({ kind: kinds.Move, a: p.x, b: p.y, c: p.w, d: p.h });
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
    if (browserKeys.has(e.code) || e.metaKey) return;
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
    saveFolder();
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

  // --- the program's folder, kept in the browser's IndexedDB
  function folderFiles() {
    const files = [];
    for (const name of FS.readdir(folder)) {
      const st = FS.stat(folder + '/' + name);
      if (FS.isFile(st.mode)) files.push({ name, size: st.size, time: st.mtime.getTime() });
    }
    return files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  }

  function signature(files) {
    return files.map((f) => f.name + '\0' + f.size + '\0' + f.time).join('\0\0');
  }

  // The list shows what is kept: it is refreshed once a change is stored.
  let choose = null;  // a name to select once it is listed
  function showFiles(files) {
    const chosen = choose || list.value;
    choose = null;
    list.replaceChildren(...files.map((f) => {
      const option = document.createElement('option');
      option.value = f.name;
      option.textContent = f.name + ' (' + f.size + (f.size === 1 ? ' byte)' : ' bytes)');
      return option;
    }));
    if (files.some((f) => f.name === chosen)) list.value = chosen;
    document.getElementById('download').disabled = !list.value;
  }

  let stored = null, storing = false, again = false;
  function saveFolder() {
    if (!ready) return;
    if (storing) { again = true; return; }
    const files = folderFiles();
    const now = signature(files);
    if (now === stored) return;
    storing = true;
    FS.syncfs(false, (err) => {
      storing = false;
      if (err) status.textContent = 'The folder could not be kept in this browser: ' + err;
      else stored = now;
      showFiles(files);
      if (again) { again = false; saveFolder(); }
    });
  }

  let ready = false;
  function mountFolder() {
    FS.mkdir(folder);
    FS.mount(FS.filesystems.IDBFS, {}, folder);
    Module.addRunDependency('folder');
    FS.syncfs(true, (err) => {
      if (err) status.textContent = 'The folder kept in this browser could not be read: ' + err;
      FS.chdir(folder);
      ready = true;
      const files = folderFiles();
      stored = signature(files);
      showFiles(files);
      Module.removeRunDependency('folder');
    });
  }

  // A name as the folder can hold it: the chooser gives base names already.
  function fileName(name) {
    const base = String(name).split('/').pop();
    return base && base !== '.' && base !== '..' && !base.includes('\0') ? base : null;
  }

  document.getElementById('open').addEventListener('click', () => document.getElementById('chooser').click());
  document.getElementById('chooser').addEventListener('change', async (e) => {
    const copied = [];
    for (const file of e.target.files) {
      const name = fileName(file.name);
      if (!name) continue;
      FS.writeFile(folder + '/' + name, new Uint8Array(await file.arrayBuffer()));
      copied.push(name);
    }
    e.target.value = '';
    if (copied.length) {
      status.textContent = 'Copied into the folder: ' + copied.join(', ');
      choose = copied[copied.length - 1];
      saveFolder();
    }
    canvas.focus();
  });
  list.addEventListener('change', () => { document.getElementById('download').disabled = !list.value; });
  document.getElementById('download').addEventListener('click', () => {
    const name = list.value;
    if (!name) return;
    let bytes;
    try {
      bytes = FS.readFile(folder + '/' + name);
    } catch (err) {
      status.textContent = 'No file "' + name + '" in the folder any more.';
      showFiles(folderFiles());
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  });
  window.addEventListener('pagehide', saveFolder);

  // --- the module: mosak.js finds this before it runs
  window.Module = {
    canvas,
    preRun: [mountFolder],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    page: {
      present(pixels) {
        image.data.set(pixels);
        context.putImageData(image, 0, 0);
      },
      tone,
      wait,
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
        saveFolder();
        tone(0);
        showMessage('mosak has ended. Reload the page to start it again; the folder keeps its files.');
      },
      // Nothing left to do until the next event: tests wait for this.
      idle() { return waiting && events.length === 0; },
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
