<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>lptweb</name>
    <message>
        <source>usage: lptweb [--listen HOST:PORT] [--port NAME] [--tls CERT KEY]
       lptweb --help | --version
Serves the bench on the shared simulated port NAME (as LPT_PORT chooses it when not
given) to browsers at http://HOST:PORT/ (127.0.0.1:8080 when not given; a class uses
--listen 0.0.0.0:8080), https:// with --tls and the certificate and key files given.
</source>
        <translation>использование: lptweb [--listen АДРЕС:ПОРТ] [--port ИМЯ] [--tls СЕРТИФИКАТ КЛЮЧ]
               lptweb --help | --version
Открывает стенд на общем имитируемом порту ИМЯ (без него — на том, что выбирает LPT_PORT)
браузерам по адресу http://АДРЕС:ПОРТ/ (без --listen — 127.0.0.1:8080; для класса —
--listen 0.0.0.0:8080), по https:// с --tls и заданными файлами сертификата и ключа.
</translation>
    </message>
    <message>
        <source>LPT bench</source>
        <translation>Стенд LPT</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Подключение…</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>На связи</translation>
    </message>
    <message>
        <source>Connection lost: reload the page</source>
        <translation>Связь потеряна: обновите страницу</translation>
    </message>
    <message>
        <source>The bench closed the connection: %1</source>
        <translation>Стенд закрыл соединение: %1</translation>
    </message>
    <message>
        <source>Port %1</source>
        <translation>Порт %1</translation>
    </message>
    <message>
        <source>Browsers: %1</source>
        <translation>Браузеров: %1</translation>
    </message>
    <message>
        <source>Turns</source>
        <translation>Очередь</translation>
    </message>
    <message>
        <source>You are watching. Join the queue to drive the bench.</source>
        <translation>Вы наблюдаете. Встаньте в очередь, чтобы управлять стендом.</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Ваше имя</translation>
    </message>
    <message>
        <source>Join the queue</source>
        <translation>Встать в очередь</translation>
    </message>
    <message>
        <source>Leave the queue</source>
        <translation>Выйти из очереди</translation>
    </message>
    <message>
        <source>End my turn</source>
        <translation>Закончить мою очередь</translation>
    </message>
    <message>
        <source>Your place in the queue: %1. Your turn in about %2.</source>
        <translation>Ваше место в очереди: %1. Ваша очередь примерно через %2.</translation>
    </message>
    <message>
        <source>Your turn: %1 left</source>
        <translation>Ваша очередь: осталось %1</translation>
    </message>
    <message>
        <source>You are driving as the teacher</source>
        <translation>Вы управляете как преподаватель</translation>
    </message>
    <message>
        <source>Driving now: %1, %2 left</source>
        <translation>Сейчас управляет: %1, осталось %2</translation>
    </message>
    <message>
        <source>The teacher is driving</source>
        <translation>Управляет преподаватель</translation>
    </message>
    <message>
        <source>Nobody is driving</source>
        <translation>Никто не управляет</translation>
    </message>
    <message>
        <source>Queue: %1</source>
        <translation>Очередь: %1</translation>
    </message>
    <message>
        <source>The queue is empty</source>
        <translation>Очередь пуста</translation>
    </message>
    <message>
        <source>The teacher has locked the bench</source>
        <translation>Преподаватель заблокировал стенд</translation>
    </message>
    <message>
        <source>Teacher</source>
        <translation>Преподаватель</translation>
    </message>
    <message>
        <source>Teacher&apos;s code</source>
        <translation>Код преподавателя</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Wrong code</source>
        <translation>Неверный код</translation>
    </message>
    <message>
        <source>Too many wrong codes: try again in %1 s</source>
        <translation>Слишком много неверных кодов: повторите через %1 с</translation>
    </message>
    <message>
        <source>Take over</source>
        <translation>Взять управление</translation>
    </message>
    <message>
        <source>Hand back</source>
        <translation>Вернуть управление</translation>
    </message>
    <message>
        <source>End the turn</source>
        <translation>Завершить ход</translation>
    </message>
    <message>
        <source>Turn, min</source>
        <translation>Время хода, мин</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Задать</translation>
    </message>
    <message>
        <source>Lock the bench</source>
        <translation>Заблокировать стенд</translation>
    </message>
    <message>
        <source>Unlock the bench</source>
        <translation>Разблокировать стенд</translation>
    </message>
    <message>
        <source>Download the record</source>
        <translation>Скачать журнал действий</translation>
    </message>
    <message>
        <source>Connector</source>
        <translation>Разъём</translation>
    </message>
    <message>
        <source>Registers</source>
        <translation>Регистры</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Записать</translation>
    </message>
    <message>
        <source>On your turn, a lamp of data or control toggles its bit</source>
        <translation>В вашу очередь нажатие на лампу данных или управления переключает её бит</translation>
    </message>
    <message>
        <source>Status lines</source>
        <translation>Линии состояния</translation>
    </message>
    <message>
        <source>Push-buttons (held while pressed)</source>
        <translation>Кнопки (действуют, пока нажаты)</translation>
    </message>
    <message>
        <source>Switches</source>
        <translation>Переключатели</translation>
    </message>
    <message>
        <source>Logic analyser</source>
        <translation>Логический анализатор</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Запуск</translation>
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
        <source>Time base</source>
        <translation>Развёртка</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>Синхронизация</translation>
    </message>
    <message>
        <source>rising edge</source>
        <translation>фронт</translation>
    </message>
    <message>
        <source>falling edge</source>
        <translation>спад</translation>
    </message>
    <message>
        <source>Waiting for the trigger</source>
        <translation>Ожидание синхронизации</translation>
    </message>
    <message>
        <source>Triggered at %1</source>
        <translation>Синхронизация в %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Идёт запись</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Остановлено</translation>
    </message>
    <message>
        <source>Cursor A</source>
        <translation>Курсор A</translation>
    </message>
    <message>
        <source>Cursor B</source>
        <translation>Курсор B</translation>
    </message>
    <message>
        <source>Δt %1</source>
        <translation>Δt %1</translation>
    </message>
    <message>
        <source>Stop, then tap the trace: the cursor chosen goes to the edge nearest the tap</source>
        <translation>Остановите запись и коснитесь осциллограммы: выбранный курсор встанет на ближайший перепад</translation>
    </message>
    <message>
        <source>Stepper</source>
        <translation>Шаговый двигатель</translation>
    </message>
    <message>
        <source>Coils D0–D3</source>
        <translation>Обмотки D0–D3</translation>
    </message>
    <message>
        <source>Position: %1 steps</source>
        <translation>Положение: %1 шагов</translation>
    </message>
    <message>
        <source>Motor</source>
        <translation>Двигатель</translation>
    </message>
    <message>
        <source>%1 journal entries did not reach this browser (it fell behind); the pins show the port as it is now</source>
        <translation>Записей журнала, не дошедших до этого браузера (он отстал): %1; выводы показывают порт таким, как он есть сейчас</translation>
    </message>
    <message>
        <source>It is not your turn</source>
        <translation>Сейчас не ваша очередь</translation>
    </message>
    <message>
        <source>Only the teacher can do that</source>
        <translation>Это может только преподаватель</translation>
    </message>
    <message>
        <source>high</source>
        <translation>высокий</translation>
    </message>
    <message>
        <source>low</source>
        <translation>низкий</translation>
    </message>
    <message>
        <source>ground</source>
        <translation>земля</translation>
    </message>
    <message>
        <source>pin %1</source>
        <translation>вывод %1</translation>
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
        <source>%1 a division</source>
        <translation>%1 на деление</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 мин %2 с</translation>
    </message>
</context>
</TS>
