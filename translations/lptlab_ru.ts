<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>DecodedLanes</name>
    <message>
        <source>freq %1</source>
        <translation>част. %1</translation>
    </message>
    <message>
        <source>period %1</source>
        <translation>период %1</translation>
    </message>
    <message>
        <source>step D3–D0</source>
        <translation>шаг D3–D0</translation>
    </message>
    <message>
        <source>period of %1: not known here (entries lost)</source>
        <translation>период %1: здесь неизвестен (пропуск в журнале)</translation>
    </message>
    <message>
        <source>period of %1: no whole period here</source>
        <translation>период %1: здесь нет целого периода</translation>
    </message>
    <message>
        <source>period of %1: %2 = %3, rising edge to rising edge</source>
        <translation>период %1: %2 = %3, от фронта до фронта</translation>
    </message>
    <message>
        <source>%1: not known here (entries lost)</source>
        <translation>%1: здесь неизвестно (пропуск в журнале)</translation>
    </message>
    <message>
        <source>%1: 0x%2 = %3 = %4</source>
        <translation>%1: 0x%2 = %3 = %4</translation>
    </message>
    <message>
        <source>stepper D3–D0: not known here (entries lost)</source>
        <translation>двигатель D3–D0: здесь неизвестно (пропуск в журнале)</translation>
    </message>
    <message>
        <source>bus D%1–D%2</source>
        <translation>шина D%1–D%2</translation>
    </message>
    <message>
        <source>bus %1</source>
        <translation>шина %1</translation>
    </message>
    <message>
        <source>%1 half steps/s (%2 a step)</source>
        <translation>%1 полушаг/с (%2 на шаг)</translation>
    </message>
    <message>
        <source>%1 steps/s (%2 a step)</source>
        <translation>%1 шаг/с (%2 на шаг)</translation>
    </message>
    <message>
        <source>stepper D3–D0: coils %1, %2</source>
        <translation>двигатель D3–D0: катушки %1, %2</translation>
    </message>
    <message>
        <source>stepper D3–D0: coils %1, %2, %3</source>
        <comment>coils, phase, speed</comment>
        <translation>двигатель D3–D0: катушки %1, %2, %3</translation>
    </message>
    <message>
        <source>stepper D3–D0: coils %1, %2, %3</source>
        <comment>coils, direction, phase</comment>
        <translation>двигатель D3–D0: катушки %1, %2, %3</translation>
    </message>
    <message>
        <source>stepper D3–D0: coils %1, %2, %3, %4</source>
        <translation>двигатель D3–D0: катушки %1, %2, %3, %4</translation>
    </message>
    <message>
        <source>%1 and %2 on at once</source>
        <translation>%1 и %2 включены вместе</translation>
    </message>
    <message>
        <source>%1, %2 and %3 on at once</source>
        <translation>%1, %2 и %3 включены вместе</translation>
    </message>
    <message>
        <source>all four coils on at once</source>
        <translation>все четыре катушки вместе</translation>
    </message>
    <message>
        <source>invalid: %1</source>
        <translation>недопустимо: %1</translation>
    </message>
    <message>
        <source>%1 → %2, past a phase</source>
        <translation>%1 → %2 через фазу</translation>
    </message>
    <message>
        <source>printer</source>
        <translation>принтер</translation>
    </message>
    <message>
        <source>busy</source>
        <comment>a byte sent while Busy was high</comment>
        <translation>занят</translation>
    </message>
    <message>
        <source>set-up</source>
        <comment>a byte whose data changed too shortly before its strobe</comment>
        <translation>установка</translation>
    </message>
    <message>
        <source>short</source>
        <comment>a byte whose strobe was too short</comment>
        <translation>короткий</translation>
    </message>
    <message numerus="yes">
        <source>%n byte over the window: “%1”</source>
        <translation>
            <numerusform>%n байт в окне: «%1»</numerusform>
            <numerusform>%n байта в окне: «%1»</numerusform>
            <numerusform>%n байт в окне: «%1»</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bytes over the window: “%1”</source>
        <translation>
            <numerusform>%n байт в окне: «%1»</numerusform>
            <numerusform>%n байта в окне: «%1»</numerusform>
            <numerusform>%n байт в окне: «%1»</numerusform>
        </translation>
    </message>
    <message>
        <source>printer: no byte strobed before here; %1</source>
        <translation>принтер: до этого места ни одного строба; %1</translation>
    </message>
    <message>
        <source>not known (entries lost)</source>
        <translation>неизвестен (записи потеряны)</translation>
    </message>
    <message>
        <source>held since the record began</source>
        <translation>данные не менялись с начала записи</translation>
    </message>
    <message>
        <source>still low</source>
        <translation>ещё низкий</translation>
    </message>
    <message>
        <source>Busy not known</source>
        <translation>Busy неизвестен</translation>
    </message>
    <message>
        <source>Busy high</source>
        <translation>Busy высокий</translation>
    </message>
    <message>
        <source>Busy low</source>
        <translation>Busy низкий</translation>
    </message>
    <message>
        <source>nAck %1 after the strobe</source>
        <translation>nAck через %1 после строба</translation>
    </message>
    <message>
        <source>no nAck</source>
        <translation>без nAck</translation>
    </message>
    <message>
        <source>printer: %1, set-up %2, strobe %3, %4, %5</source>
        <translation>принтер: %1, установка %2, строб %3, %4, %5</translation>
    </message>
    <message>
        <source>set-up under %1</source>
        <translation>установка меньше %1</translation>
    </message>
    <message>
        <source>strobe under %1</source>
        <translation>строб короче %1</translation>
    </message>
    <message>
        <source>sent while Busy was high</source>
        <translation>послан при высоком Busy</translation>
    </message>
    <message>
        <source>FAULT: %1</source>
        <translation>ОШИБКА: %1</translation>
    </message>
    <message>
        <source>stepper D3–D0: the file has no D0–D3 of the port to decode</source>
        <translation>шаговый двигатель D3–D0: в файле нет линий D0–D3 порта, расшифровывать нечего</translation>
    </message>
</context>
<context>
    <name>lab::AnalyserBar</name>
    <message>
        <source>Run</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Однократно</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Ждущий</translation>
    </message>
    <message>
        <source>Trigger again and again: the latest triggered window stays on screen (N)</source>
        <translation>Запуск снова и снова: на экране остаётся окно последнего запуска (N)</translation>
    </message>
    <message>
        <source>pattern</source>
        <translation>шаблон</translation>
    </message>
    <message>
        <source>Lines from the last character up: D0, D1 … D7, then nStrobe, nAutoFd, nInit, nSelectIn, nError, Select, PaperOut, nAck, Busy (up to 17); 0, 1, or x for any. Fires when the pattern becomes true.</source>
        <translation>Линии с последнего знака к первому: D0, D1 … D7, затем nStrobe, nAutoFd, nInit, nSelectIn, nError, Select, PaperOut, nAck, Busy (до 17); 0, 1 или x — любой уровень. Срабатывает, когда шаблон становится верным.</translation>
    </message>
    <message>
        <source>rising</source>
        <translation>фронт</translation>
    </message>
    <message>
        <source>falling</source>
        <translation>спад</translation>
    </message>
    <message>
        <source>either edge</source>
        <translation>любой перепад</translation>
    </message>
    <message>
        <source>high pulse &lt;</source>
        <translation>импульс 1 &lt;</translation>
    </message>
    <message>
        <source>high pulse &gt;</source>
        <translation>импульс 1 &gt;</translation>
    </message>
    <message>
        <source>low pulse &lt;</source>
        <translation>импульс 0 &lt;</translation>
    </message>
    <message>
        <source>low pulse &gt;</source>
        <translation>импульс 0 &gt;</translation>
    </message>
    <message>
        <source>An edge, or a pulse shorter (&lt;) or longer (&gt;) than the time beside: it fires at the pulse&apos;s end (glitch hunting)</source>
        <translation>Перепад или импульс короче (&lt;) либо длиннее (&gt;) времени рядом: срабатывает в конце импульса (поиск выбросов)</translation>
    </message>
    <message>
        <source>50 % before</source>
        <translation>50 % до запуска</translation>
    </message>
    <message>
        <source>The share of the window before the trigger</source>
        <translation>Доля окна до момента запуска</translation>
    </message>
    <message>
        <source>Normal mode: no new trigger is taken for this long after one</source>
        <translation>Ждущий режим: столько времени после запуска новый запуск не принимается</translation>
    </message>
    <message>
        <source>auto</source>
        <translation>авто</translation>
    </message>
    <message>
        <source>Normal mode: when no trigger comes for a screen&apos;s time, the live picture shows</source>
        <translation>Ждущий режим: если за время экрана запуска нет, показывается живая картина</translation>
    </message>
    <message>
        <source>Where the trigger sits in the window</source>
        <translation>Где в окне стоит момент запуска</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Целиком</translation>
    </message>
    <message>
        <source>Shows the whole capture or file (F); Home: the trigger or the start, End: the end</source>
        <translation>Показывает всю запись или весь файл (F); Home — запуск или начало, End — конец</translation>
    </message>
    <message>
        <source>find pattern</source>
        <translation>найти шаблон</translation>
    </message>
    <message>
        <source>A pattern as the trigger&apos;s (the last character is D0, up to 17 lines, x for any): F3 finds where it next becomes true, Shift+F3 the one before; Ctrl+Right and Ctrl+Left the next and previous edge of the lane under the mouse</source>
        <translation>Шаблон как у запуска (последний знак — D0, до 17 линий, x — любой уровень): F3 находит, где он в следующий раз становится верным, Shift+F3 — предыдущее место; Ctrl+→ и Ctrl+← — следующий и предыдущий перепад канала под мышью</translation>
    </message>
    <message>
        <source>Export VCD</source>
        <translation>Экспорт VCD</translation>
    </message>
    <message>
        <source>The window…</source>
        <translation>Окно…</translation>
    </message>
    <message>
        <source>The whole capture…</source>
        <translation>Всю запись…</translation>
    </message>
    <message>
        <source>From cursor A to B…</source>
        <translation>От курсора A до B…</translation>
    </message>
    <message>
        <source>Export PNG…</source>
        <translation>Экспорт PNG…</translation>
    </message>
    <message>
        <source>Open VCD…</source>
        <translation>Открыть VCD…</translation>
    </message>
    <message>
        <source>trigger</source>
        <translation>запуск</translation>
    </message>
    <message>
        <source>at</source>
        <translation>место</translation>
    </message>
    <message>
        <source>hold-off</source>
        <translation>удержание</translation>
    </message>
    <message>
        <source>%1 % before</source>
        <translation>%1 % до запуска</translation>
    </message>
    <message>
        <source>Next trigger</source>
        <translation>Следующий запуск</translation>
    </message>
    <message>
        <source>Finds the next trigger in the file after the one shown (T)</source>
        <translation>Находит в файле следующий запуск после показанного (T)</translation>
    </message>
    <message>
        <source>◇ auto: no trigger, live</source>
        <translation>◇ авто: запуска нет, живая картина</translation>
    </message>
    <message>
        <source>● running</source>
        <translation>● идёт запись</translation>
    </message>
    <message>
        <source>■ saved capture, on a trigger</source>
        <translation>■ сохранённая запись, на запуске</translation>
    </message>
    <message>
        <source>■ saved capture</source>
        <translation>■ сохранённая запись</translation>
    </message>
    <message>
        <source>■ stopped on trigger</source>
        <translation>■ остановлено по запуску</translation>
    </message>
    <message>
        <source>■ stopped</source>
        <translation>■ остановлено</translation>
    </message>
    <message>
        <source>◆ triggered, filling</source>
        <translation>◆ запуск, заполнение</translation>
    </message>
    <message>
        <source>◇ waiting for trigger</source>
        <translation>◇ ожидание запуска</translation>
    </message>
    <message>
        <source>◆ normal: the latest trigger</source>
        <translation>◆ ждущий: последний запуск</translation>
    </message>
    <message>
        <source>◇ normal: waiting for trigger</source>
        <translation>◇ ждущий: ожидание запуска</translation>
    </message>
    <message>
        <source>Reset view</source>
        <translation>Сброс вида</translation>
    </message>
    <message>
        <source>Back to how the bench starts: 10 ms/div, running, the trigger on D0&apos;s rising edge in the middle, no cursors; the motor&apos;s position and invalid patterns counted afresh (Ctrl+0)</source>
        <translation>Как при запуске стенда: 10 мс/дел, идёт запись, запуск по фронту D0 посередине окна, без курсоров; положение двигателя и недопустимые комбинации считаются заново (Ctrl+0)</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Zoom to A–B, go back a zoom, copy the cursors&apos; times; a drag on the time axis zooms to the range dragged</source>
        <translation>Масштаб по курсорам A–B, возврат к прежнему масштабу, копирование времён курсоров; перетаскивание по оси времени растягивает выделенный отрезок</translation>
    </message>
    <message>
        <source>Zoom to A–B</source>
        <translation>Масштаб A–B</translation>
    </message>
    <message>
        <source>Back a zoom</source>
        <translation>Назад по масштабу</translation>
    </message>
    <message>
        <source>Copy times</source>
        <translation>Копировать времена</translation>
    </message>
</context>
<context>
    <name>lab::AnalyserView</name>
    <message>
        <source>SAMPLED ~1 kHz</source>
        <translation>ОПРОС ~1 кГц</translation>
    </message>
    <message>
        <source>Hide %1</source>
        <translation>Скрыть %1</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Переместить выше</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Переместить ниже</translation>
    </message>
    <message>
        <source>Rename %1…</source>
        <translation>Переименовать %1…</translation>
    </message>
    <message>
        <source>Rename lane</source>
        <translation>Переименование канала</translation>
    </message>
    <message>
        <source>Name for %1 (empty: its own):</source>
        <translation>Имя для %1 (пусто — собственное):</translation>
    </message>
    <message>
        <source>Bus bits…</source>
        <translation>Биты шины…</translation>
    </message>
    <message>
        <source>Bus bits</source>
        <translation>Биты шины</translation>
    </message>
    <message>
        <source>The data lines the bus row reads (D3-D0, D0 D2 D5…):</source>
        <translation>Линии данных, которые читает строка шины (D3-D0, D0 D2 D5…):</translation>
    </message>
    <message>
        <source>Taller lanes</source>
        <translation>Каналы выше</translation>
    </message>
    <message>
        <source>Normal lanes</source>
        <translation>Каналы обычной высоты</translation>
    </message>
    <message>
        <source>Show all lanes</source>
        <translation>Показать все каналы</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Метка</translation>
    </message>
    <message>
        <source>Marker at %1 — a name, then a note after a colon:</source>
        <translation>Метка на %1 — имя, затем через двоеточие примечание:</translation>
    </message>
    <message>
        <source>Δt %1   1/Δt %2</source>
        <translation>Δt %1   1/Δt %2</translation>
    </message>
    <message>
        <source>%1 (%2…%3)</source>
        <translation>%1 (%2…%3)</translation>
    </message>
    <message>
        <source>%1/div</source>
        <translation>%1/дел</translation>
    </message>
    <message>
        <source>Type a pattern to find in the bar first.</source>
        <translation>Сначала введите в панели шаблон для поиска.</translation>
    </message>
    <message>
        <source>No further edge of %1.</source>
        <translation>Дальше перепадов %1 нет.</translation>
    </message>
    <message>
        <source>No earlier edge of %1.</source>
        <translation>Раньше перепадов %1 нет.</translation>
    </message>
    <message>
        <source>No further match of the pattern.</source>
        <translation>Дальше совпадений с шаблоном нет.</translation>
    </message>
    <message>
        <source>No earlier match of the pattern.</source>
        <translation>Раньше совпадений с шаблоном нет.</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n edge between A and B</source>
        <translation>
            <numerusform>%1: %n перепад между A и B</numerusform>
            <numerusform>%1: %n перепада между A и B</numerusform>
            <numerusform>%1: %n перепадов между A и B</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n edges between A and B</source>
        <translation>
            <numerusform>%1: %n перепад между A и B</numerusform>
            <numerusform>%1: %n перепада между A и B</numerusform>
            <numerusform>%1: %n перепадов между A и B</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n edge over the window (place A and B)</source>
        <translation>
            <numerusform>%1: %n перепад в окне (поставьте A и B)</numerusform>
            <numerusform>%1: %n перепада в окне (поставьте A и B)</numerusform>
            <numerusform>%1: %n перепадов в окне (поставьте A и B)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n edges over the window (place A and B)</source>
        <translation>
            <numerusform>%1: %n перепад в окне (поставьте A и B)</numerusform>
            <numerusform>%1: %n перепада в окне (поставьте A и B)</numerusform>
            <numerusform>%1: %n перепадов в окне (поставьте A и B)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n edge over the window</source>
        <translation>
            <numerusform>%1: %n перепад в окне</numerusform>
            <numerusform>%1: %n перепада в окне</numerusform>
            <numerusform>%1: %n перепадов в окне</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n edges over the window</source>
        <translation>
            <numerusform>%1: %n перепад в окне</numerusform>
            <numerusform>%1: %n перепада в окне</numerusform>
            <numerusform>%1: %n перепадов в окне</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n period   frequency %1   period %2 σ %3   duty %4 %</source>
        <translation>
            <numerusform>%n период   частота %1   период %2 σ %3   коэффициент заполнения %4 %</numerusform>
            <numerusform>%n периода   частота %1   период %2 σ %3   коэффициент заполнения %4 %</numerusform>
            <numerusform>%n периодов   частота %1   период %2 σ %3   коэффициент заполнения %4 %</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n periods   frequency %1   period %2 σ %3   duty %4 %</source>
        <translation>
            <numerusform>%n период   частота %1   период %2 σ %3   коэффициент заполнения %4 %</numerusform>
            <numerusform>%n периода   частота %1   период %2 σ %3   коэффициент заполнения %4 %</numerusform>
            <numerusform>%n периодов   частота %1   период %2 σ %3   коэффициент заполнения %4 %</numerusform>
        </translation>
    </message>
    <message>
        <source>(entries lost in this window)</source>
        <translation>(в этом окне есть пропуски журнала)</translation>
    </message>
    <message>
        <source>[sampled at 1 kHz: times are not exact]</source>
        <translation>[опрос с частотой 1 кГц: времена неточны]</translation>
    </message>
    <message>
        <source>+width %1</source>
        <translation>+длительность %1</translation>
    </message>
    <message>
        <source>−width %1</source>
        <translation>−длительность %1</translation>
    </message>
    <message>
        <source>Reset view</source>
        <translation>Сброс вида</translation>
    </message>
    <message>
        <source>Click: cursor A, right click: cursor B, wheel: zoom, drag on the axis: zoom to it, drag: pan</source>
        <translation>Щелчок: курсор A, правый щелчок: курсор B, колесо: масштаб, перетаскивание по оси: масштаб по отрезку, перетаскивание: сдвиг</translation>
    </message>
    <message>
        <source>A %1</source>
        <translation>A %1</translation>
    </message>
    <message>
        <source>B %1</source>
        <translation>B %1</translation>
    </message>
    <message>
        <source>%1 to %2 (%3)</source>
        <translation>от %1 до %2 (%3)</translation>
    </message>
    <message>
        <source>Place cursor A (click) and cursor B (right click) first, then Z zooms to them.</source>
        <translation>Сначала поставьте курсор A (щелчок) и курсор B (правый щелчок), затем Z растянет отрезок между ними.</translation>
    </message>
    <message>
        <source>No zoom to go back to.</source>
        <translation>Нет прежнего масштаба, к которому можно вернуться.</translation>
    </message>
    <message>
        <source>Δt %1</source>
        <translation>Δt %1</translation>
    </message>
    <message>
        <source>1/Δt %1</source>
        <translation>1/Δt %1</translation>
    </message>
    <message>
        <source>Place a cursor first: there are no times to copy.</source>
        <translation>Сначала поставьте курсор: копировать нечего.</translation>
    </message>
    <message>
        <source>Cursors&apos; times copied.</source>
        <translation>Времена курсоров скопированы.</translation>
    </message>
    <message>
        <source>period %1 = %2</source>
        <translation>период %1 = %2</translation>
    </message>
    <message>
        <source>Printer handshake</source>
        <translation>Обмен с принтером</translation>
    </message>
</context>
<context>
    <name>lab::ConnectorView</name>
    <message>
        <source>%1
hdr %2</source>
        <translation>%1
конт. %2</translation>
    </message>
    <message>
        <source>%1.%2 inv</source>
        <translation>%1.%2 инв</translation>
    </message>
    <message>
        <source>Pin colours are the levels on the wires (red high, blue low, hatched not known). Click a data or control pin to flip it.</source>
        <translation>Цвет вывода — уровень на проводе (красный — высокий, синий — низкий, штриховка — неизвестен). Щёлкните вывод данных или управления, чтобы переключить его.</translation>
    </message>
</context>
<context>
    <name>lab::Decoders</name>
    <message>
        <source>no coil</source>
        <translation>нет катушек</translation>
    </message>
    <message>
        <source>one coil</source>
        <translation>одна катушка</translation>
    </message>
    <message>
        <source>two coils</source>
        <translation>две катушки</translation>
    </message>
    <message>
        <source>half step</source>
        <translation>полушаг</translation>
    </message>
    <message>
        <source>invalid</source>
        <translation>недопустимо</translation>
    </message>
    <message>
        <source>forward</source>
        <translation>вперёд</translation>
    </message>
    <message>
        <source>back</source>
        <translation>назад</translation>
    </message>
</context>
<context>
    <name>lab::InputPanel</name>
    <message>
        <source>&lt;b&gt;Inputs&lt;/b&gt; (pulled up; a press grounds the pin)</source>
        <translation>&lt;b&gt;Входы&lt;/b&gt; (подтянуты; нажатие — на землю)</translation>
    </message>
    <message>
        <source>pin %1 %2  [%3]</source>
        <translation>выв. %1 %2  [%3]</translation>
    </message>
    <message>
        <source>Push-button: pin %1 low while held, a tap for %2 ms (key %3)</source>
        <translation>Кнопка: на выводе %1 низкий уровень, пока она нажата, при коротком нажатии — %2 мс (клавиша %3)</translation>
    </message>
    <message>
        <source>switch</source>
        <translation>фикс.</translation>
    </message>
    <message>
        <source>Latched: pin %1 stays low while on (Ctrl+%2)</source>
        <translation>С фиксацией: на выводе %1 низкий уровень, пока отмечено (Ctrl+%2)</translation>
    </message>
    <message>
        <source>stepdrive Start</source>
        <translation>stepdrive Пуск</translation>
    </message>
    <message>
        <source>stepdrive Stop</source>
        <translation>stepdrive Стоп</translation>
    </message>
    <message>
        <source>stepdrive +50 Hz</source>
        <translation>stepdrive +50 Гц</translation>
    </message>
    <message>
        <source>stepdrive -50 Hz</source>
        <translation>stepdrive −50 Гц</translation>
    </message>
</context>
<context>
    <name>lab::JournalFeed</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>wired by lptwire (pid %1) to %2 — lag %3 µs, peak %4 µs</source>
        <translation>соединён через lptwire (процесс %1) с %2 — задержка %3 мкс, пик %4 мкс</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>lab::LabWindow</name>
    <message>
        <source>%1 — a saved capture (timescale %2), %3 long: no port is open</source>
        <translation>%1 — сохранённая запись (шкала времени %2) длительностью %3: порт не открыт</translation>
    </message>
    <message>
        <source>Export VCD</source>
        <translation>Экспорт VCD</translation>
    </message>
    <message>
        <source>Value Change Dump (*.vcd)</source>
        <translation>Дамп изменений VCD (*.vcd)</translation>
    </message>
    <message>
        <source>Export PNG</source>
        <translation>Экспорт PNG</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>Изображение PNG (*.png)</translation>
    </message>
    <message>
        <source>%1 (%2 to %3)</source>
        <translation>%1 (от %2 до %3)</translation>
    </message>
    <message>
        <source>Nothing exported: place both cursors (click and right click) to export A–B.</source>
        <translation>Ничего не экспортировано: для экспорта A–B поставьте оба курсора (щелчок и правый щелчок).</translation>
    </message>
    <message>
        <source>Nothing exported: no data lies in the stretch chosen.</source>
        <translation>Ничего не экспортировано: в выбранном отрезке нет данных.</translation>
    </message>
    <message>
        <source>Could not encode the picture as PNG.</source>
        <translation>Не удалось закодировать изображение в PNG.</translation>
    </message>
    <message>
        <source>%1, %2×%3 px</source>
        <translation>%1, %2×%3 пикс.</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Не удалось записать %1: %2</translation>
    </message>
    <message>
        <source>Wrote %1: %2, %3</source>
        <translation>Записан файл %1: %2, %3</translation>
    </message>
    <message>
        <source>No further trigger in the file after %1; Home goes back to its start.</source>
        <translation>После %1 запусков в файле больше нет; Home возвращает к началу.</translation>
    </message>
    <message>
        <source>Trigger at %1 into the file; T finds the next one.</source>
        <translation>Запуск на %1 от начала файла; T находит следующий.</translation>
    </message>
    <message>
        <source>lptlab — %1</source>
        <translation>lptlab — %1</translation>
    </message>
    <message>
        <source>%1 — sampled: the registers are read about 1000 times a second, so the trace misses shorter pulses and its times are good to about 1 ms</source>
        <translation>%1 — опрос: регистры читаются около 1000 раз в секунду, поэтому более короткие импульсы на диаграмму не попадают, а времена точны примерно до 1 мс</translation>
    </message>
    <message>
        <source>%1 — exact: every write from the port&apos;s journal, with its time to the nanosecond</source>
        <translation>%1 — точно: каждая запись в порт из его журнала, со временем до наносекунды</translation>
    </message>
    <message>
        <source>steps/rev </source>
        <translation>шагов/об </translation>
    </message>
    <message>
        <source>&lt;b&gt;Inputs&lt;/b&gt;&lt;br&gt;None: this is a saved capture,&lt;br&gt;no port is open.&lt;br&gt;&lt;br&gt;The connector and the motor&lt;br&gt;show the file&apos;s last levels.</source>
        <translation>&lt;b&gt;Входы&lt;/b&gt;&lt;br&gt;Нет: это сохранённая запись,&lt;br&gt;порт не открыт.&lt;br&gt;&lt;br&gt;Разъём и двигатель&lt;br&gt;показывают последние уровни файла.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;&lt;b&gt;Not in the file&lt;/b&gt; (hatched):&lt;br&gt;%1</source>
        <translation>&lt;br&gt;&lt;br&gt;&lt;b&gt;Нет в файле&lt;/b&gt; (заштриховано):&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>&lt;b&gt;Inputs&lt;/b&gt;&lt;br&gt;The status pins (10, 11, 12, 13, 15)&lt;br&gt;show the real port&apos;s live inputs.&lt;br&gt;&lt;br&gt;&lt;b&gt;Outputs&lt;/b&gt;&lt;br&gt;Click a data or control pin&lt;br&gt;to flip it and check your wiring.</source>
        <translation>&lt;b&gt;Входы&lt;/b&gt;&lt;br&gt;Выводы состояния (10, 11, 12, 13, 15)&lt;br&gt;показывают входы реального порта.&lt;br&gt;&lt;br&gt;&lt;b&gt;Выходы&lt;/b&gt;&lt;br&gt;Щёлкните вывод данных или управления,&lt;br&gt;чтобы переключить его и проверить монтаж.</translation>
    </message>
    <message>
        <source>lptlab — %1 — %2</source>
        <translation>lptlab — %1 — %2</translation>
    </message>
    <message numerus="yes">
        <source>%n byte</source>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байта</numerusform>
            <numerusform>%n байт</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байта</numerusform>
            <numerusform>%n байт</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 кБ</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 МБ</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 ГБ</translation>
    </message>
    <message>
        <source>%1 — no GTKWave view beside it: its path has a quote or a control character</source>
        <translation>%1 — вид для GTKWave рядом не записан: в пути есть кавычка или управляющий символ</translation>
    </message>
    <message>
        <source>%1 — the GTKWave view %2 could not be written: %3</source>
        <translation>%1 — вид для GTKWave %2 не удалось записать: %3</translation>
    </message>
    <message>
        <source>%1, with the GTKWave view %2</source>
        <translation>%1, и вид для GTKWave %2</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Signals not named as the port&apos;s&lt;br&gt;lines are on the analyser only:&lt;br&gt;the connector hatches the pins&lt;br&gt;the file does not give.</source>
        <translation>&lt;br&gt;&lt;br&gt;Сигналы, названные не как&lt;br&gt;линии порта, есть только&lt;br&gt;в анализаторе: выводы, которых&lt;br&gt;нет в файле, заштрихованы.</translation>
    </message>
</context>
<context>
    <name>lab::MotorView</name>
    <message>
        <source>%1 steps/s   %2 rpm</source>
        <translation>%1 шаг/с   %2 об/мин</translation>
    </message>
    <message>
        <source>position %1 steps</source>
        <translation>положение %1 шага</translation>
    </message>
    <message numerus="yes">
        <source>%1 invalid pattern</source>
        <translation>
            <numerusform>%1 недопустимая комбинация</numerusform>
            <numerusform>%1 недопустимые комбинации</numerusform>
            <numerusform>%1 недопустимых комбинаций</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 invalid patterns</source>
        <translation>
            <numerusform>%1 недопустимая комбинация</numerusform>
            <numerusform>%1 недопустимые комбинации</numerusform>
            <numerusform>%1 недопустимых комбинаций</numerusform>
        </translation>
    </message>
    <message>
        <source>the last of them:</source>
        <translation>последняя из них:</translation>
    </message>
    <message>
        <source>No motor to show:</source>
        <translation>Двигатель не показан:</translation>
    </message>
    <message>
        <source>the file lacks some of D0–D3</source>
        <translation>в файле нет части линий D0–D3</translation>
    </message>
</context>
<context>
    <name>lab::OpenVcd</name>
    <message>
        <source>lptlab — Open VCD</source>
        <translation>lptlab — открытие VCD</translation>
    </message>
    <message>
        <source>Could not open the capture.

%1</source>
        <translation>Не удалось открыть запись.

%1</translation>
    </message>
    <message>
        <source>Open VCD</source>
        <translation>Открыть VCD</translation>
    </message>
    <message>
        <source>Value Change Dump (*.vcd);;All files (*)</source>
        <translation>Дамп изменений VCD (*.vcd);;Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>lab::PortTrouble</name>
    <message>
        <source>The port does not answer: %1 The trace is kept as it was; retrying every second.</source>
        <translation>Порт не отвечает: %1 Диаграмма остаётся как была; повтор каждую секунду.</translation>
    </message>
    <message>
        <source>The port answers again, after %1 s without it.</source>
        <translation>Порт снова отвечает, после %1 с без ответа.</translation>
    </message>
</context>
<context>
    <name>lab::RegisterView</name>
    <message>
        <source>data</source>
        <translation>данные</translation>
    </message>
    <message>
        <source>status</source>
        <translation>состояние</translation>
    </message>
    <message>
        <source>control</source>
        <translation>управление</translation>
    </message>
</context>
<context>
    <name>lab::Units</name>
    <message>
        <source>ns</source>
        <translation>нс</translation>
    </message>
    <message>
        <source>µs</source>
        <translation>мкс</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>мс</translation>
    </message>
    <message>
        <source>s</source>
        <translation>с</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Гц</translation>
    </message>
    <message>
        <source>kHz</source>
        <translation>кГц</translation>
    </message>
    <message>
        <source>MHz</source>
        <translation>МГц</translation>
    </message>
</context>
<context>
    <name>lab::VcdFile</name>
    <message>
        <source>a word of more than %1 bytes: %2...</source>
        <translation>слово длиннее %1 байт: %2...</translation>
    </message>
    <message>
        <source>%1 has no $end</source>
        <translation>у %1 нет $end</translation>
    </message>
    <message>
        <source>%1 has more than %2 words</source>
        <translation>в %1 больше %2 слов</translation>
    </message>
    <message>
        <source>%1:%2: %3</source>
        <translation>%1:%2: %3</translation>
    </message>
    <message>
        <source>timescale %1 is not 1, 10 or 100 of s, ms, us, ns, ps or fs</source>
        <translation>шкала времени %1 — не 1, 10 или 100 единиц s, ms, us, ns, ps или fs</translation>
    </message>
    <message>
        <source>$var needs a type, a width, a code and a name</source>
        <translation>у $var должны быть тип, ширина, код и имя</translation>
    </message>
    <message>
        <source>%1 is not a width</source>
        <translation>%1 — не ширина</translation>
    </message>
    <message>
        <source>$var %1 has a range %2 that is not [n] or [m:n]</source>
        <translation>у $var %1 диапазон %2, а не [n] или [m:n]</translation>
    </message>
    <message>
        <source>is empty, not a VCD</source>
        <translation>пуст, это не VCD</translation>
    </message>
    <message>
        <source>the header has no $enddefinitions</source>
        <translation>в заголовке нет $enddefinitions</translation>
    </message>
    <message>
        <source>not a VCD: it begins with %1</source>
        <translation>не VCD: начинается с %1</translation>
    </message>
    <message>
        <source>%1 where a header command should be</source>
        <translation>%1 там, где должна быть команда заголовка</translation>
    </message>
    <message>
        <source>the file has no wires</source>
        <translation>в файле нет проводов</translation>
    </message>
    <message>
        <source>a change of %1, which no $var names</source>
        <translation>изменение %1, которого не называет ни один $var</translation>
    </message>
    <message>
        <source>a vector change without its bits</source>
        <translation>изменение вектора без битов</translation>
    </message>
    <message>
        <source>%1 is not a level</source>
        <translation>%1 — не уровень</translation>
    </message>
    <message>
        <source>%1 is not a time</source>
        <translation>%1 — не время</translation>
    </message>
    <message>
        <source>time %1 is too far for nanoseconds</source>
        <translation>время %1 слишком велико для наносекунд</translation>
    </message>
    <message>
        <source>time %1 goes back</source>
        <translation>время %1 идёт назад</translation>
    </message>
    <message>
        <source>time %1 lies more than 2^53 ns (about 104 days) after the first, more than lptlab shows in one capture</source>
        <translation>время %1 отстоит от первого более чем на 2^53 нс (около 104 суток) — больше, чем lptlab показывает в одной записи</translation>
    </message>
    <message>
        <source>the file ends where a vector&apos;s code should be</source>
        <translation>файл кончается там, где должен быть код вектора</translation>
    </message>
    <message>
        <source>a real value: no line of the port carries one</source>
        <translation>вещественное значение: ни одна линия порта такого не передаёт</translation>
    </message>
    <message>
        <source>%1 is neither a time nor a change</source>
        <translation>%1 — ни время, ни изменение</translation>
    </message>
    <message>
        <source>%1: larger than %2 GiB, more than lptlab opens</source>
        <translation>%1: больше %2 ГиБ — больше, чем открывает lptlab</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: could not be read</source>
        <translation>%1: не удалось прочитать</translation>
    </message>
    <message>
        <source>%1: not a regular file (a FIFO, a device or a socket): lptlab opens saved files only</source>
        <translation>%1: не обычный файл (FIFO, устройство или сокет): lptlab открывает только сохранённые файлы</translation>
    </message>
    <message>
        <source>more than %1 changes of the file&apos;s signals, more than lptlab holds</source>
        <translation>больше %1 изменений сигналов файла — больше, чем вмещает lptlab</translation>
    </message>
    <message>
        <source>scopes nested more than %1 deep</source>
        <translation>области ($scope) вложены глубже %1 уровней</translation>
    </message>
    <message>
        <source>$var %1 is 0 bits wide</source>
        <translation>$var %1 шириной 0 бит</translation>
    </message>
    <message>
        <source>$var %1 is %2 bits wide, but its range %3 is not</source>
        <translation>$var %1 шириной %2 бит, а его диапазон %3 — другой ширины</translation>
    </message>
    <message>
        <source>the file has more than %1 one-bit signals; lptlab shows at most %2</source>
        <translation>в файле больше %1 однобитных сигналов; lptlab показывает не больше %2</translation>
    </message>
    <message numerus="yes">
        <source>the file has %n one-bit signals; lptlab shows at most %1</source>
        <translation>
            <numerusform>в файле %n однобитный сигнал; lptlab показывает не больше %1</numerusform>
            <numerusform>в файле %n однобитных сигнала; lptlab показывает не больше %1</numerusform>
            <numerusform>в файле %n однобитных сигналов; lptlab показывает не больше %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>lptlab</name>
    <message>
        <source>Opens the bench on the port named by LPT_PORT (as the other programs of the suite): the connector&apos;s
pins, push-buttons on the status inputs, a logic analyser and a 4-phase stepper motor on data bits 0 to 3.</source>
        <translation>Открывает стенд на порту, который задаёт LPT_PORT (как у других программ пакета): выводы
разъёма, кнопки на входах состояния, логический анализатор и 4-фазный шаговый двигатель на битах данных 0–3.</translation>
    </message>
    <message>
        <source>On the simulated port the trace is exact (every write, from the port&apos;s journal); on a real port it is
sampled at about 1 kHz. Given FILE.vcd, it shows that saved capture instead, and opens no port.
Every key and mouse action (Run R, Stop S, Single T, zoom, cursors, the inputs&apos; keys 1-5 and
Ctrl+1-5...) is listed in its manual page: man lptlab, section KEYS AND MOUSE.</source>
        <translation>На имитируемом порту запись точная (каждая запись из журнала порта); на реальном порту регистры
опрашиваются примерно 1000 раз в секунду. С файлом FILE.vcd показывает эту сохранённую запись и не открывает порт.
Все действия клавиатурой и мышью (Пуск R, Стоп S, Однократно T, масштаб, курсоры, клавиши входов 1-5 и
Ctrl+1-5...) перечислены в странице руководства: man lptlab, раздел КЛАВИШИ И МЫШЬ.</translation>
    </message>
</context>
</TS>
