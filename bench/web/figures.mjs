// The browser version's figures, printed and asserting nothing (scripts/bench-web): sizes raw and
// gzipped, load to first frame on loopback, the main thread's time a frame while the largest
// level's sponge slides and during its win spin, and the page's memory. Headless Chromium draws
// WebGL 2 on SwiftShader, on the CPU, in a process of its own; the frame times are the game's
// wasm and its GL calls on the page's thread.
import { statSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { root, startServer, launch, GamePage, solve } from '../../tests/browser/browser.js';

const page = path.join(root, 'build/web/platform/web');
const mb = (n) => (n / 1048576).toFixed(2);
console.log('== sizes (MiB: raw / gzipped)');
for (const file of ['facadia.wasm', 'facadia.data', 'facadia.js', 'facadia.html']) {
  const bytes = readFileSync(path.join(page, file));
  console.log(`${file.padEnd(14)} ${mb(statSync(path.join(page, file)).size)} / ${mb(gzipSync(bytes, { level: 6 }).length)}`);
}

const server = await startServer();
const chromium = await launch();
try {
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const game = await GamePage.open(context, server.url);
    loads.push(await game.page.evaluate(() => Number(document.documentElement.dataset.firstFrame)));
    await context.close();
  }
  loads.sort((a, b) => a - b);
  console.log(`== load to first frame (navigation start to the first frame drawn, 5 loads): median ${loads[2].toFixed(0)} ms, ` +
              `${loads[0].toFixed(0)}-${loads[4].toFixed(0)} ms`);

  // The largest shipped level (group 1, level 60), as the desktop's render benchmark plays it.
  const context = await chromium.browser.createBrowserContext();
  const game = await GamePage.open(context, `${server.url}?play=60&group=1`);
  const walls = solve('content/Resources/Levels_1/0060.json');
  await game.playLevel(walls);
  // Two seconds of the spin.
  const spin = await game.until('the win spin', (p) => p.state === 'Win' && p.winFrames >= 120);
  console.log(`== frame on the page's thread, level 60 of group 1: slide ${spin.slideFrameMs.toFixed(2)} ms ` +
              `(mean over the ${spin.slides} slides' frames), win spin ${spin.winFrameMs.toFixed(2)} ms`);
  const memory = await game.page.metrics();
  console.log(`== memory: wasm heap ${mb(spin.heapBytes)} MiB, JS heap ${mb(memory.JSHeapUsedSize)} MiB used`);
  await context.close();
} finally {
  await chromium.close();
  server.stop();
}
