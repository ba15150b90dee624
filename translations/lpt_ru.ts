<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>lpt</name>
    <message>
        <source>%1 — no such GPIO chip (there is no GPIO chip here)</source>
        <translation>%1 — нет такого GPIO-чипа (GPIO-чипов здесь нет)</translation>
    </message>
    <message>
        <source>%1 — no such GPIO chip (the chips here: %2)</source>
        <translation>%1 — нет такого GPIO-чипа (здесь есть чипы: %2)</translation>
    </message>
    <message>
        <source>%1 — only root may open it; give the chip to a group (often &apos;gpio&apos;) and join that group</source>
        <translation>%1 — открыть его может только root; передайте чип группе (обычно &apos;gpio&apos;) и вступите в эту группу</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 или %2</translation>
    </message>
    <message>
        <source>%1 — this kernel lacks the GPIO character device&apos;s v2 interface (Linux 5.10 and later have it); update the kernel</source>
        <translation>%1 — в этом ядре нет интерфейса v2 символьного устройства GPIO (он есть в Linux 5.10 и новее); обновите ядро</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 — not a GPIO chip; GPIO chips are /dev/gpiochipN</source>
        <translation>%1 — это не GPIO-чип; GPIO-чипы — это /dev/gpiochipN</translation>
    </message>
    <message>
        <source>, lines taken by BCM number</source>
        <translation>, линии взяты по номерам BCM</translation>
    </message>
    <message>
        <source>, lines found by name</source>
        <translation>, линии найдены по именам</translation>
    </message>
    <message>
        <source>no line at offset %1 (it has %2) for %3 in %4</source>
        <translation>нет линии со смещением %1 (всего линий: %2) для %3 (%4)</translation>
    </message>
    <message>
        <source>no line named %1 for %2 in %3</source>
        <translation>нет линии с именем %1 для %2 (%3)</translation>
    </message>
    <message numerus="yes">
        <source>, nor %n more of the map&apos;s lines</source>
        <translation>
            <numerusform>, и ещё %n линии карты</numerusform>
            <numerusform>, и ещё %n линий карты</numerusform>
            <numerusform>, и ещё %n линий карты</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 has %2%3; give this board&apos;s lines in a map file: LPT_PORT=gpio:CHIP:MAPFILE</source>
        <translation>%1: %2%3; укажите линии этой платы в файле карты: LPT_PORT=gpio:CHIP:MAPFILE</translation>
    </message>
    <message>
        <source>%1 does not fit: %2%3; give this board&apos;s lines in a map file: LPT_PORT=gpio:CHIP:MAPFILE</source>
        <translation>%1 не подходит: %2%3; укажите линии этой платы в файле карты: LPT_PORT=gpio:CHIP:MAPFILE</translation>
    </message>
    <message numerus="yes">
        <source>, and %n more are named otherwise</source>
        <translation>
            <numerusform>, и ещё %n линия названа иначе</numerusform>
            <numerusform>, и ещё %n линии названы иначе</numerusform>
            <numerusform>, и ещё %n линий названы иначе</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: this board&apos;s header carries only %2 of the 17 lines of %3 (line %4, %5&apos;s, is named %6, not %7%8), as a 26-pin Raspberry Pi 1 A or B; give the 17 signals lines of its header in a map file: LPT_PORT=gpio:CHIP:MAPFILE</source>
        <translation>%1: на разъём этой платы выведено только %2 из 17 линий (%3; линия %4, для %5, называется %6, а не %7%8), как у 26-контактной Raspberry Pi 1 A или B; назначьте 17 сигналам линии её разъёма в файле карты: LPT_PORT=gpio:CHIP:MAPFILE</translation>
    </message>
    <message>
        <source>%1 does not fit: this board&apos;s header carries only %2 of the 17 lines of %3 (line %4, %5&apos;s, is named %6, not %7%8), as a 26-pin Raspberry Pi 1 A or B; give the 17 signals lines of its header in a map file: LPT_PORT=gpio:CHIP:MAPFILE</source>
        <translation>%1 не подходит: на разъём этой платы выведено только %2 из 17 линий (%3; линия %4, для %5, называется %6, а не %7%8), как у 26-контактной Raspberry Pi 1 A или B; назначьте 17 сигналам линии её разъёма в файле карты: LPT_PORT=gpio:CHIP:MAPFILE</translation>
    </message>
    <message>
        <source>%1 gives the same line (offset %2) to %3 and %4</source>
        <translation>%1 отдаёт одну и ту же линию (смещение %2) и %3, и %4</translation>
    </message>
    <message>
        <source>this Raspberry Pi 5&apos;s header is wired to its RP1 chip, and this kernel has no GPIO driver for RP1 (Debian&apos;s own kernel has none; the vendor&apos;s, as Raspberry Pi OS boots it, has and labels the chip pinctrl-rp1): boot the vendor&apos;s kernel, or give the lines of another GPIO board in a map file: LPT_PORT=gpio:CHIP:MAPFILE</source>
        <translation>разъём этой Raspberry Pi 5 подключён к её чипу RP1, а в этом ядре нет драйвера GPIO для RP1 (в собственном ядре Debian его нет; в ядре производителя, с которым загружается Raspberry Pi OS, он есть и называет чип pinctrl-rp1): загрузите ядро производителя или укажите линии другой GPIO-платы в файле карты: LPT_PORT=gpio:CHIP:MAPFILE</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>offset %1</source>
        <translation>смещение %1</translation>
    </message>
    <message>
        <source>the default Raspberry Pi map</source>
        <translation>карта Raspberry Pi по умолчанию</translation>
    </message>
    <message>
        <source>%1: %2 is not &apos;signal = line&apos; (e.g. &apos;D0 = GPIO4&apos;)</source>
        <translation>%1: %2 — это не «сигнал = линия» (например, &apos;D0 = GPIO4&apos;)</translation>
    </message>
    <message>
        <source>%1: %2 is not a signal; the signals are %3</source>
        <translation>%1: %2 — не сигнал; сигналы: %3</translation>
    </message>
    <message>
        <source>%1: no line given for %2</source>
        <translation>%1: для %2 не указана линия</translation>
    </message>
    <message>
        <source>%1: %2 is not one line name or offset</source>
        <translation>%1: %2 — не одно имя линии и не смещение</translation>
    </message>
    <message>
        <source>%1: %2 is given a second time (first on line %3)</source>
        <translation>%1: %2 указан второй раз (впервые в строке %3)</translation>
    </message>
    <message>
        <source>%1: %2 is already given to %3 on line %4</source>
        <translation>%1: %2 уже отдана %3 в строке %4</translation>
    </message>
    <message>
        <source>%1: no line given for %2 (every one of the 17 signals needs one)</source>
        <translation>%1: не указана линия для %2 (она нужна каждому из 17 сигналов)</translation>
    </message>
    <message>
        <source>%1 — the map file cannot be read</source>
        <translation>%1 — файл карты не прочитать</translation>
    </message>
    <message>
        <source>read(%1): not a regular file</source>
        <translation>read(%1): не обычный файл</translation>
    </message>
    <message>
        <source>read(%1): larger than %2 KiB</source>
        <translation>read(%1): больше %2 KiB</translation>
    </message>
    <message>
        <source>%1 — line %2 (%3) is in use by a program or driver that gives no name; close that program first</source>
        <translation>%1 — линию %2 (%3) занимает программа или драйвер, не назвавшие себя; сначала закройте эту программу</translation>
    </message>
    <message>
        <source>%1 — line %2 (%3) is in use by &apos;%4&apos;; close that program first</source>
        <translation>%1 — линию %2 (%3) занимает &apos;%4&apos;; сначала закройте эту программу</translation>
    </message>
    <message>
        <source>%1 — a line of the map is in use by another program; close that program first</source>
        <translation>%1 — линию из карты занимает другая программа; сначала закройте её</translation>
    </message>
    <message>
        <source>GPIO chip %1, %2%3</source>
        <translation>GPIO-чип %1, %2%3</translation>
    </message>
    <message>
        <source>GPIO chip %1 [%2], %3%4</source>
        <translation>GPIO-чип %1 [%2], %3%4</translation>
    </message>
    <message>
        <source>%1 (further failures are not reported)</source>
        <translation>%1 (о следующих сбоях не сообщается)</translation>
    </message>
    <message>
        <source>no GPIO chip is labelled &apos;%1&apos; (there is no GPIO chip here); %2</source>
        <translation>нет GPIO-чипа с меткой &apos;%1&apos; (GPIO-чипов здесь нет); %2</translation>
    </message>
    <message>
        <source>no GPIO chip is labelled &apos;%1&apos; (there is no GPIO chip here)</source>
        <translation>нет GPIO-чипа с меткой &apos;%1&apos; (GPIO-чипов здесь нет)</translation>
    </message>
    <message>
        <source>no GPIO chip is labelled &apos;%1&apos; (the chips here: %2); %3</source>
        <translation>нет GPIO-чипа с меткой &apos;%1&apos; (здесь есть чипы: %2); %3</translation>
    </message>
    <message>
        <source>no GPIO chip is labelled &apos;%1&apos; (the chips here: %2)</source>
        <translation>нет GPIO-чипа с меткой &apos;%1&apos; (здесь есть чипы: %2)</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1 (there is no GPIO chip here)</source>
        <translation>%1 (GPIO-чипов здесь нет)</translation>
    </message>
    <message>
        <source>%1 (the chips here: %2)</source>
        <translation>%1 (здесь есть чипы: %2)</translation>
    </message>
    <message>
        <source>there is no GPIO chip (/dev/gpiochipN) here</source>
        <translation>GPIO-чипов (/dev/gpiochipN) здесь нет</translation>
    </message>
    <message>
        <source>no GPIO chip has every line of %1: %2</source>
        <translation>ни у одного GPIO-чипа нет всех линий (%1): %2</translation>
    </message>
    <message>
        <source>LPT_PORT=%1 takes no chip: %2</source>
        <translation>LPT_PORT=%1 не берёт ни одного чипа: %2</translation>
    </message>
    <message>
        <source>board: %1</source>
        <translation>плата: %1</translation>
    </message>
    <message>
        <source>LPT_PORT=%1 names no chip here: %2</source>
        <translation>LPT_PORT=%1 не называет ни одного чипа здесь: %2</translation>
    </message>
    <message>
        <source>%1 fits%2</source>
        <translation>%1 подходит%2</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n lines: %2</source>
        <translation>
            <numerusform>%1, %n линия: %2</numerusform>
            <numerusform>%1, %n линии: %2</numerusform>
            <numerusform>%1, %n линий: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 does not fit %2</source>
        <translation>%1 не подходит к %2</translation>
    </message>
    <message>
        <source>none of those it could open fits %1, and %2</source>
        <translation>ни один из чипов, которые удалось открыть, не подходит к %1, а %2</translation>
    </message>
    <message>
        <source>no chip has every line of %1</source>
        <translation>ни у одного чипа нет всех линий (%1)</translation>
    </message>
    <message>
        <source>LPT_PORT=%1 takes %2:</source>
        <translation>LPT_PORT=%1 берёт %2:</translation>
    </message>
    <message>
        <source>LPT_PORT=%1 takes %2: %3</source>
        <translation>LPT_PORT=%1 берёт %2: %3</translation>
    </message>
    <message>
        <source>lines taken by BCM number</source>
        <translation>линии взяты по номерам BCM</translation>
    </message>
    <message>
        <source>lines found by name</source>
        <translation>линии найдены по именам</translation>
    </message>
    <message>
        <source>signal</source>
        <translation>сигнал</translation>
    </message>
    <message>
        <source>line</source>
        <translation>линия</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>смещ.</translation>
    </message>
    <message>
        <source>pin</source>
        <translation>конт.</translation>
    </message>
    <message>
        <source>in use by</source>
        <translation>занята</translation>
    </message>
    <message>
        <source>a program or driver that gives no name</source>
        <translation>программой или драйвером без имени</translation>
    </message>
    <message>
        <source>%1 — add yourself to the group &apos;%2&apos; and log in again</source>
        <translation>%1 — добавьте себя в группу &apos;%2&apos; и войдите в систему заново</translation>
    </message>
    <message>
        <source>%1 — direct port I/O needs the raw-I/O capability CAP_SYS_RAWIO: run it as root (a kernel in lockdown, as under Secure Boot, refuses even root), or use the ppdev device /dev/parportN, which needs none</source>
        <translation>%1 — прямому вводу-выводу в порт нужна привилегия CAP_SYS_RAWIO: запустите программу от root (ядро в режиме lockdown, как при Secure Boot, откажет и root) или используйте устройство ppdev /dev/parportN, которому привилегии не нужны</translation>
    </message>
    <message>
        <source>%1 — this system offers no direct port I/O (not an x86 PC, or a kernel built without it); use the ppdev device /dev/parportN</source>
        <translation>%1 — в этой системе нет прямого ввода-вывода в порты (не ПК x86 или ядро собрано без него); используйте устройство ppdev /dev/parportN</translation>
    </message>
    <message>
        <source>%1 is not a hexadecimal I/O address (e.g. io:0x378, or a card&apos;s io:0xd010)</source>
        <translation>%1 — не шестнадцатеричный адрес ввода-вывода (например, io:0x378 или io:0xd010 платы расширения)</translation>
    </message>
    <message>
        <source>%1 is beyond the I/O space (0x0000 to 0xFFFF)</source>
        <translation>%1 — за пределами пространства ввода-вывода (от 0x0000 до 0xFFFF)</translation>
    </message>
    <message>
        <source>%1 belongs to the system board&apos;s own devices, not a printer port (see the parport lines of /proc/ioports)</source>
        <translation>%1 занят собственными устройствами системной платы, а не принтерным портом (см. строки parport в /proc/ioports)</translation>
    </message>
    <message>
        <source>%1 is not where a printer port starts (a base is a multiple of 4: 0x378, 0x278, 0x3BC, or a card&apos;s base from /proc/ioports)</source>
        <translation>%1 — не начало принтерного порта (базовый адрес кратен 4: 0x378, 0x278, 0x3BC или адрес платы расширения из /proc/ioports)</translation>
    </message>
    <message>
        <source>%1 (register access skipped on this thread)</source>
        <translation>%1 (обращение к регистрам в этом потоке пропущено)</translation>
    </message>
    <message>
        <source>direct I/O at %1-%2</source>
        <translation>прямой ввод-вывод по адресам %1-%2</translation>
    </message>
    <message>
        <source>%1 — no parallel port behind this device; load the drivers (modprobe parport_pc ppdev) and see which ports exist: ls /dev/parport*</source>
        <translation>%1 — за этим устройством нет параллельного порта; загрузите драйверы (modprobe parport_pc ppdev) и посмотрите, какие порты есть: ls /dev/parport*</translation>
    </message>
    <message>
        <source>%1 — no such device</source>
        <translation>%1 — нет такого устройства</translation>
    </message>
    <message>
        <source>%1 — no such device; load the drivers (modprobe parport_pc ppdev) and see which ports exist: ls /dev/parport*</source>
        <translation>%1 — нет такого устройства; загрузите драйверы (modprobe parport_pc ppdev) и посмотрите, какие порты есть: ls /dev/parport*</translation>
    </message>
    <message>
        <source>%1 — only root may open it; give the device to a group (e.g. &apos;lp&apos;) and join that group</source>
        <translation>%1 — открыть его может только root; передайте устройство группе (например, &apos;lp&apos;) и вступите в эту группу</translation>
    </message>
    <message>
        <source>%1 — not a parallel port</source>
        <translation>%1 — это не параллельный порт</translation>
    </message>
    <message>
        <source>%1 — the port is in use by another program</source>
        <translation>%1 — порт занят другой программой</translation>
    </message>
    <message>
        <source>%1 is not a parallel port (it is a regular file)</source>
        <translation>%1 — не параллельный порт (это обычный файл)</translation>
    </message>
    <message>
        <source>%1 is not a parallel port (it is not a character device)</source>
        <translation>%1 — не параллельный порт (это не символьное устройство)</translation>
    </message>
    <message>
        <source>%1 is not a parallel port but the printer driver&apos;s device; use the matching /dev/parportN</source>
        <translation>%1 — не параллельный порт, а устройство драйвера принтера; используйте соответствующий /dev/parportN</translation>
    </message>
    <message>
        <source>%1 is not a parallel port (character device %2:%3; parallel ports are /dev/parportN, major 99)</source>
        <translation>%1 — не параллельный порт (символьное устройство %2:%3; параллельные порты — это /dev/parportN, старший номер 99)</translation>
    </message>
    <message>
        <source>%1: the port is in use by another program (still held after %2 s); close that program first</source>
        <translation>%1: порт занят другой программой (всё ещё занят через %2 s); сначала закройте эту программу</translation>
    </message>
    <message>
        <source>parallel port %1 (ppdev)</source>
        <translation>параллельный порт %1 (ppdev)</translation>
    </message>
    <message>
        <source>LPT port: %1</source>
        <translation>Порт LPT: %1</translation>
    </message>
    <message>
        <source>LPT_PORT=%1 is not a port this program knows (use /dev/parportN, io, io:BASE, sim, sim:NAME, gpio, gpio:CHIP or gpio:CHIP:MAPFILE)</source>
        <translation>LPT_PORT=%1 — порт, неизвестный этой программе (используйте /dev/parportN, io, io:BASE, sim, sim:NAME, gpio, gpio:CHIP или gpio:CHIP:MAPFILE)</translation>
    </message>
    <message>
        <source>LPT_PORT=%1 cannot be used: %2</source>
        <translation>LPT_PORT=%1 использовать нельзя: %2</translation>
    </message>
    <message>
        <source>cannot use the simulated port: %1</source>
        <translation>имитируемый порт использовать нельзя: %1</translation>
    </message>
    <message>
        <source>%1 (the first chip with the map&apos;s lines)</source>
        <translation>%1 (первый чип, у которого есть линии карты)</translation>
    </message>
    <message>
        <source>%1 (LPT_PORT is not set: %2 is held by lptwire (pid %3), so this program joins the port it wires)</source>
        <translation>%1 (LPT_PORT не задан: %2 удерживает lptwire (pid %3), поэтому программа подключается к порту, который он транслирует)</translation>
    </message>
    <message>
        <source>%1 (LPT_PORT is not set: the first parallel port that could be claimed)</source>
        <translation>%1 (LPT_PORT не задан: первый параллельный порт, который удалось занять)</translation>
    </message>
    <message>
        <source>%1 (LPT_PORT is not set and there is no parallel port device /dev/parportN)</source>
        <translation>%1 (LPT_PORT не задан, а устройств параллельного порта /dev/parportN нет)</translation>
    </message>
    <message>
        <source>LPT_PORT is not set and no parallel port could be used: %1 (to use the simulated port instead, set LPT_PORT=sim)</source>
        <translation>LPT_PORT не задан, и ни один параллельный порт использовать не удалось: %1 (чтобы взять вместо него имитируемый порт, задайте LPT_PORT=sim)</translation>
    </message>
    <message>
        <source>   [LPT port file removed: alone on the old copy]</source>
        <translation>   [файл порта LPT удалён: программа одна на старой копии]</translation>
    </message>
    <message>
        <source>   [LPT port file damaged: alone on a blank copy]</source>
        <translation>   [файл порта LPT повреждён: программа одна на чистой копии]</translation>
    </message>
    <message>
        <source>   [LPT port file replaced: cannot join the new one, see standard error]</source>
        <translation>   [файл порта LPT заменён: к новому не подключиться, см. стандартный вывод ошибок]</translation>
    </message>
    <message>
        <source>   [LPT port file replaced: joins the new one at the next Start]</source>
        <translation>   [файл порта LPT заменён: программа подключится к новому при следующем пуске]</translation>
    </message>
    <message>
        <source>   [not wired to %1 any more: lptwire ended]</source>
        <translation>   [больше не транслируется на %1: lptwire завершился]</translation>
    </message>
    <message>
        <source>   [not wired to %1 any more: lptwire stopped answering]</source>
        <translation>   [больше не транслируется на %1: lptwire перестал отвечать]</translation>
    </message>
    <message>
        <source>simulated port %1 was removed: this program is left alone on its old copy</source>
        <translation>имитируемый порт %1 удалён: эта программа осталась одна на его старой копии</translation>
    </message>
    <message>
        <source>simulated port %1 is a new file: this program is still on the old one</source>
        <translation>имитируемый порт %1 — новый файл: эта программа всё ещё на старом</translation>
    </message>
    <message>
        <source>simulated port %1 is damaged: it shrank under this program, which goes on alone on a blank copy; remove %1</source>
        <translation>имитируемый порт %1 повреждён: файл уменьшился под этой программой, и она продолжает работу одна на чистой копии; удалите %1</translation>
    </message>
    <message>
        <source>joined the new simulated port %1</source>
        <translation>подключена к новому имитируемому порту %1</translation>
    </message>
    <message>
        <source>simulated port %1: its lock has been held for over a second; end the program that holds it, or remove %1</source>
        <translation>имитируемый порт %1: его блокировка удерживается больше секунды; завершите программу, которая её держит, или удалите %1</translation>
    </message>
    <message>
        <source>simulated port %1: its lock has been held for over a second by thread %2, which no longer exists: the port is damaged; remove %1</source>
        <translation>имитируемый порт %1: его блокировку больше секунды держит поток %2, которого уже нет: порт повреждён; удалите %1</translation>
    </message>
    <message>
        <source>simulated port %1: its lock has been held for over a second by thread %2, which is stopped; resume it (fg) or end it</source>
        <translation>имитируемый порт %1: его блокировку больше секунды держит остановленный поток %2; продолжите его (fg) или завершите</translation>
    </message>
    <message>
        <source>simulated port %1: its lock has been held for over a second by thread %2; end the program that holds it, or remove %1</source>
        <translation>имитируемый порт %1: его блокировку больше секунды держит поток %2; завершите программу, которая её держит, или удалите %1</translation>
    </message>
    <message>
        <source>simulated port %1 is damaged (its lock: %2); remove %1</source>
        <translation>имитируемый порт %1 повреждён (его блокировка: %2); удалите %1</translation>
    </message>
    <message>
        <source>made by a program built for another architecture (%1), whose port files differ from this one&apos;s (%2)</source>
        <translation>создан программой, собранной для другой архитектуры (%1), файлы портов которой отличаются от файлов этой (%2)</translation>
    </message>
    <message>
        <source>made by another version of the LPT suite</source>
        <translation>создан другой версией пакета LPT</translation>
    </message>
    <message>
        <source>simulated port %1 is not a port file, or is damaged; remove %1</source>
        <translation>имитируемый порт %1 — не файл порта или повреждён; удалите %1</translation>
    </message>
    <message>
        <source>simulated port %1 was %2; remove it, or pick another sim:NAME</source>
        <translation>имитируемый порт %1 %2; удалите его или выберите другой sim:NAME</translation>
    </message>
    <message>
        <source>made by another build</source>
        <translation>создан другой сборкой</translation>
    </message>
    <message>
        <source>simulated port %1 was never set up; remove %1</source>
        <translation>имитируемый порт %1 так и не был подготовлен; удалите %1</translation>
    </message>
    <message>
        <source>simulated port &apos;%1&apos; (shared memory %2)</source>
        <translation>имитируемый порт &apos;%1&apos; (общая память %2)</translation>
    </message>
    <message>
        <source>%1 (writes are dropped until it answers)</source>
        <translation>%1 (записи отбрасываются, пока он не ответит)</translation>
    </message>
    <message numerus="yes">
        <source>simulated port %1 answers again after %2 s; %n write was dropped</source>
        <translation>
            <numerusform>имитируемый порт %1 снова отвечает через %2 s; отброшена %n запись</numerusform>
            <numerusform>имитируемый порт %1 снова отвечает через %2 s; отброшено %n записи</numerusform>
            <numerusform>имитируемый порт %1 снова отвечает через %2 s; отброшено %n записей</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>simulated port %1 answers again after %2 s; %n writes were dropped</source>
        <translation>
            <numerusform>имитируемый порт %1 снова отвечает через %2 s; отброшена %n запись</numerusform>
            <numerusform>имитируемый порт %1 снова отвечает через %2 s; отброшено %n записи</numerusform>
            <numerusform>имитируемый порт %1 снова отвечает через %2 s; отброшено %n записей</numerusform>
        </translation>
    </message>
    <message>
        <source>a file</source>
        <translation>файл</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>символьная ссылка</translation>
    </message>
    <message>
        <source>a directory</source>
        <translation>каталог</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>именованный канал</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>устройство</translation>
    </message>
    <message>
        <source>something</source>
        <translation>нечто</translation>
    </message>
    <message>
        <source>it is not used: remove it, or pick another sim:NAME</source>
        <translation>он не используется: удалите его или выберите другой sim:NAME</translation>
    </message>
    <message>
        <source>not a port file</source>
        <translation>не файл порта</translation>
    </message>
    <message>
        <source>not yours</source>
        <translation>не ваш</translation>
    </message>
    <message>
        <source>simulated port %1: %2 owned by %3 with mode %4, %5; %6</source>
        <translation>имитируемый порт %1: %2, владелец %3, права %4, %5; %6</translation>
    </message>
    <message>
        <source>simulated port %1 is damaged; remove %1</source>
        <translation>имитируемый порт %1 повреждён; удалите %1</translation>
    </message>
    <message>
        <source>open to other users</source>
        <translation>открыт другим пользователям</translation>
    </message>
    <message>
        <source>simulated port %1 was replaced while it was opened; try again</source>
        <translation>имитируемый порт %1 заменили, пока он открывался; попробуйте ещё раз</translation>
    </message>
    <message>
        <source>no simulated port at %1: nothing to remove</source>
        <translation>имитируемого порта %1 нет: удалять нечего</translation>
    </message>
    <message>
        <source>it is left as it is</source>
        <translation>он оставлен как есть</translation>
    </message>
    <message>
        <source>%1, not a port file</source>
        <translation>%1, не файл порта</translation>
    </message>
    <message numerus="yes">
        <source>a port file of %n bytes</source>
        <translation>
            <numerusform>файл порта размером %n байт</numerusform>
            <numerusform>файл порта размером %n байта</numerusform>
            <numerusform>файл порта размером %n байт</numerusform>
        </translation>
    </message>
    <message>
        <source>the simulated port &apos;%1&apos; is wired already, by lptwire (pid %2) to %3; end that one first, or pick another shared port with --port NAME</source>
        <translation>имитируемый порт &apos;%1&apos; уже транслируется: lptwire (pid %2) на %3; сначала завершите тот lptwire или выберите другой общий порт через --port ИМЯ</translation>
    </message>
    <message>
        <source>the simulated port &apos;%1&apos; is wired by lptwire (pid %2) to %3</source>
        <translation>имитируемый порт &apos;%1&apos; транслируется lptwire (pid %2) на %3</translation>
    </message>
    <message>
        <source>the simulated port &apos;%1&apos; is no longer wired to %2: lptwire (pid %3) ended; writes reach no pin</source>
        <translation>имитируемый порт &apos;%1&apos; больше не транслируется на %2: lptwire (pid %3) завершился; записи не доходят ни до одного контакта</translation>
    </message>
    <message>
        <source>the simulated port &apos;%1&apos; is no longer wired to %2: lptwire (pid %3) stopped answering; writes reach no pin</source>
        <translation>имитируемый порт &apos;%1&apos; больше не транслируется на %2: lptwire (pid %3) перестал отвечать; записи не доходят ни до одного контакта</translation>
    </message>
    <message>
        <source>a unit of %1 would take %2 samples for %3, more than viewers hold (%4); use %5 or coarser</source>
        <translation>единица %1 дала бы %2 отсчётов на %3 — больше, чем вмещают просмотрщики (%4); возьмите %5 или крупнее</translation>
    </message>
    <message numerus="yes">
        <source>lptwire: %n writes were overwritten in the journal before they were read; the wire took the levels after them</source>
        <translation>
            <numerusform>lptwire: %n запись затёрта в журнале до того, как её прочли; на линии выставлены уровни после неё</numerusform>
            <numerusform>lptwire: %n записи затёрты в журнале до того, как их прочли; на линии выставлены уровни после них</numerusform>
            <numerusform>lptwire: %n записей затёрто в журнале до того, как их прочли; на линии выставлены уровни после них</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is held by lptwire (pid %2), which wires it to the simulated port &apos;%3&apos;; to share the port, leave LPT_PORT unset or set LPT_PORT=sim</source>
        <translation>%1 удерживает lptwire (pid %2), который транслирует на него имитируемый порт &apos;%3&apos;; чтобы работать с портом совместно, оставьте LPT_PORT незаданным или задайте LPT_PORT=sim</translation>
    </message>
    <message>
        <source>%1 is held by lptwire (pid %2), which wires it to the simulated port &apos;%3&apos;; to share the port, set LPT_PORT=sim:%3</source>
        <translation>%1 удерживает lptwire (pid %2), который транслирует на него имитируемый порт &apos;%3&apos;; чтобы работать с портом совместно, задайте LPT_PORT=sim:%3</translation>
    </message>
    <message>
        <source>%1 is not a regular file of this user&apos;s, closed to others; remove it</source>
        <translation>%1 — не обычный файл этого пользователя, закрытый для других; удалите его</translation>
    </message>
    <message>
        <source>%1 is held already by lptwire (pid %2), which wires it to the simulated port &apos;%3&apos;</source>
        <translation>%1 уже удерживает lptwire (pid %2), который транслирует на него имитируемый порт &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>%1, pid %2</source>
        <translation>%1, pid %2</translation>
    </message>
    <message>
        <source>   [also driven by %1]</source>
        <translation>   [в тот же регистр пишет также %1]</translation>
    </message>
    <message>
        <source>simulated port name %1: use 1 to 64 Latin letters, digits, - or _</source>
        <translation>имя имитируемого порта %1: допустимы от 1 до 64 латинских букв, цифр, - или _</translation>
    </message>
    <message numerus="yes">
        <source>simulated port %1 lists %n programs already, as many as it can: this one works as usual, unlisted, and the others do not see it write</source>
        <translation>
            <numerusform>имитируемый порт %1 уже перечисляет %n программу, больше он не вмещает: эта работает как обычно, но в списке её нет, и другие не видят её записей</numerusform>
            <numerusform>имитируемый порт %1 уже перечисляет %n программы, больше он не вмещает: эта работает как обычно, но в списке её нет, и другие не видят её записей</numerusform>
            <numerusform>имитируемый порт %1 уже перечисляет %n программ, больше он не вмещает: эта работает как обычно, но в списке её нет, и другие не видят её записей</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n programs write the %1 register at once: %2</source>
        <translation>
            <numerusform>в регистр %1 одновременно пишет %n программа: %2</numerusform>
            <numerusform>в регистр %1 одновременно пишут %n программы: %2</numerusform>
            <numerusform>в регистр %1 одновременно пишут %n программ: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>pin %1 is not on the connector: its pins are 1 to 25</source>
        <translation>контакта %1 нет на разъёме: его контакты — с 1 по 25</translation>
    </message>
    <message>
        <source>pin %1 is a ground: pins 18 to 25 carry no signal</source>
        <translation>контакт %1 — земля: контакты с 18 по 25 сигнала не несут</translation>
    </message>
    <message>
        <source>pin %1 (%2) is an input: the outside world drives it, a program only reads it; the outputs are pins 1 to 9, 14, 16 and 17</source>
        <translation>контакт %1 (%2) — вход: его уровень задаёт внешняя цепь, программа его только читает; выходы — контакты с 1 по 9, 14, 16 и 17</translation>
    </message>
    <message>
        <source>no room for events: give an array and its length, 1 or more</source>
        <translation>некуда положить события: передайте массив и его длину, не меньше 1</translation>
    </message>
    <message>
        <source>watch mask %1 is not 0 to 7 (LPT_WATCH_DATA, LPT_WATCH_STATUS, LPT_WATCH_CONTROL)</source>
        <translation>маска %1 не от 0 до 7 (LPT_WATCH_DATA, LPT_WATCH_STATUS, LPT_WATCH_CONTROL)</translation>
    </message>
</context>
</TS>
