// What the browser tests share: the page's server, headless Chromium through puppeteer-core, and
// a driver that reads the game through its page probe and plays it with touches as a phone would.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// scripts/install-web-deps installs the npm packages under build/npm/.
const puppeteer = createRequire(path.join(root, 'build/npm/package.json'))('puppeteer-core');

/** Serves the built page as scripts/web does, on a free loopback port; resolves to its address. */
export function startServer() {
  // The desktop tree whose art the page was built with (scripts/web writes it).
  const generated = readFileSync(path.join(root, 'build/web/assets-tree'), 'utf8').trim();
  const server = spawn('python3', [path.join(root, 'scripts/web-server.py'), '127.0.0.1', '0',
    path.join(root, 'build/web/platform/web'), path.join(root, 'content/remote'),
    path.join(root, generated, 'www')], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('exit', (code) => reject(new Error(`the page's server ended (${code})`)));
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (text) => {
      const port = /port (\d+)/.exec(text);
      if (port) resolve({ url: `http://127.0.0.1:${port[1]}/`, stop: () => server.kill() });
    });
  });
}

function chromium() {
  if (process.env.FACADIA_CHROMIUM) return process.env.FACADIA_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

/** Headless Chromium on a profile of its own (so that its storage starts empty), drawing WebGL 2
 *  in software. */
export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'facadia-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    // A test tab in the background must go on drawing.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium will not start as root otherwise
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args, protocolTimeout: 120000 });
  return { browser, close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
}

/** One tab on the game: a phone-sized touch screen. */
export class GamePage {
  constructor(page) { this.page = page; this.errors = []; }

  /** A new tab of `browser` (or of one of its contexts) on the game at `url`. */
  static async open(browser, url) {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    const game = new GamePage(page);
    page.on('pageerror', (e) => game.errors.push(e.message));
    await game.load(url);
    return game;
  }

  /** Loads (or reloads) the page and waits for its first frame or its notice. */
  async load(url) {
    if (url) await this.page.goto(url); else await this.page.reload();
    await this.page.waitForFunction(
      () => document.documentElement.dataset.firstFrame || document.getElementById('notice').textContent,
      { timeout: 60000, polling: 50 });
  }

  notice() { return this.page.evaluate(() => document.getElementById('notice').textContent); }

  /** The probe's view of the game, with the widget at `widget`. */
  probe(widget = '') {
    return this.page.evaluate((p) => JSON.parse(Module.ccall('facadia_probe', 'string', ['string'], [p])), widget);
  }

  /** Waits until `test(probe)` holds; fails after `seconds` with the last probe. */
  async until(what, test, widget = '', seconds = 60) {
    const end = Date.now() + seconds * 1000;
    let last;
    while (Date.now() < end) {
      last = await this.probe(widget);
      if (test(last)) return last;
      await new Promise((r) => setTimeout(r, 20));
    }
    throw new Error(`waited ${seconds} s for ${what}; the game shows ${JSON.stringify(last)}`);
  }

  /** Canvas pixels (from the top left) to the page's CSS pixels. */
  async toPage([x, y]) {
    return this.page.evaluate(([px, py]) => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      return [r.left + px * r.width / canvas.width, r.top + py * r.height / canvas.height];
    }, [x, y]);
  }

  /** Taps the widget at `widget` with a finger, once a finger can reach it. */
  async tap(widget) {
    const seen = await this.until(`${widget} to be reachable`, (p) => p.widget.reach, widget);
    const [x, y] = await this.toPage(seen.widget.reach);
    await this.page.touchscreen.tap(x, y);
  }

  /** One swipe across the middle of the canvas: U, D, L or R. */
  async swipe(letter) {
    const d = { U: [0, -1], D: [0, 1], L: [-1, 0], R: [1, 0] }[letter];
    // The stroke the game itself draws for its swipe threshold, in canvas pixels along `d`.
    const { screen, swipe } = await this.probe();
    const points = swipe.map((k) => [screen[0] / 2 + d[0] * k, screen[1] / 2 + d[1] * k]);
    const t = this.page.touchscreen;
    // A frame between touches, as a finger's events arrive.
    await t.touchStart(...(await this.toPage(points[0])));
    for (const point of points.slice(1)) {
      await this.nextFrame();
      await t.touchMove(...(await this.toPage(point)));
    }
    await this.nextFrame();
    await t.touchEnd();
  }

  /** Whether a slide beyond the `before`th starts within `frames` frames. */
  async slideWithinFrames(before, frames) {
    for (let i = 0; i < frames; ++i) {
      if ((await this.probe()).slides > before) return true;
      await this.nextFrame();
    }
    return false;
  }

  nextFrame() {
    return this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  }

  /** Takes the win panel's reward — the plain claim, or the claim with the multiplier video (and
   *  its decline when no video comes) — closing any advert card as soon as it lets itself be
   *  closed, until `until(probe)` holds (by default: the main screen is back); resolves to that
   *  probe. */
  async takeReward({ until = (p) => p.widget.drawn } = {}) {
    const choices = ['Canvas/Win/Reward/Claim', 'Canvas/Win/Reward/ClaimAd'];
    let claimed = false;
    const end = Date.now() + 120000;
    while (Date.now() < end) {
      const main = await this.probe('Canvas/Main/Play');
      if (claimed && until(main)) return main;
      const after = ['HouseAds/Card/Close', 'Canvas/Win/Reward/Claim', 'Canvas/Win/Reward/NoThanks'];
      for (const widget of claimed ? after : choices) {
        const seen = await this.probe(widget);
        if (!seen.widget.reach) continue;
        await this.page.touchscreen.tap(...await this.toPage(seen.widget.reach));
        claimed = true;
        break;
      }
      await new Promise((r) => setTimeout(r, 10));
    }
    throw new Error(`the reward was not taken within 120 s (claimed: ${claimed})`);
  }

  /** Waits until `test(probe)` holds with no advert card on screen, closing each card as soon as
   *  it lets itself be closed (the interstitials between walls and after a level, from level 5
   *  on, count down before their close control shows); resolves to that probe. */
  async untilNoCard(what, test, seconds = 120) {
    const end = Date.now() + seconds * 1000;
    let last;
    while (Date.now() < end) {
      const card = await this.probe('HouseAds/Card/Close');
      if (card.widget.reach) await this.page.touchscreen.tap(...await this.toPage(card.widget.reach));
      last = await this.probe('HouseAds/Card');
      if (!last.widget.drawn && test(last)) return last;
      await new Promise((r) => setTimeout(r, 20));
    }
    throw new Error(`waited ${seconds} s for ${what}; the game shows ${JSON.stringify(last)}`);
  }

  /** Waits until wall `k` takes swipes. */
  wallPlayable(k) {
    return this.untilNoCard(`wall ${k + 1} to take swipes`, (p) => p.state === 'Playing' && p.side === k && !p.moving);
  }

  /** Plays the level in front of the player with `walls`' slides, wall by wall, and waits for the
   *  win. */
  async playLevel(walls) {
    for (const [k, slides] of walls.entries()) {
      await this.wallPlayable(k);
      for (const letter of slides) {
        const { slides: before } = await this.probe();
        // A card that came up between the check and the swipe takes the swipe: closed, and the
        // swipe made again once a second of frames has passed without a slide.
        for (let attempt = 0; ; ++attempt) {
          await this.swipe(letter);
          if (await this.slideWithinFrames(before, 60)) break;
          if (attempt === 4) throw new Error(`the slide ${letter} on wall ${k + 1} did not start after 5 swipes`);
          await this.wallPlayable(k);
        }
        await this.until(`the slide ${letter} on wall ${k + 1}`, (p) => p.slides > before && !p.moving);
      }
    }
    await this.untilNoCard('the win', (p) => p.state === 'Win');
  }
}

/** The solver's slides for each wall of a level file, from the level tool the desktop tree built. */
export function solve(levelFile) {
  const tool = path.join(root, 'build/dev/tools/levels/facadia-levels');
  const out = execFileSync(tool, ['solve', path.join(root, levelFile)], { encoding: 'utf8' });
  return [...out.matchAll(/^wall \d+: ([UDLR]+)/gm)].map((m) => m[1]);
}
