<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>TForm1</name>
    <message>
        <source>                           Формирование  импульсов  с  помощью  мультимедийного  таймера  ( MMTimer )</source>
        <translation>                           Формирование  импульсов  с  помощью  мультимедийного  таймера  ( MMTimer )</translation>
    </message>
    <message>
        <source>Частота  импульсов     (максимум  500 Гц )</source>
        <translation>Частота  импульсов     (максимум  500 Гц )</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Гц</translation>
    </message>
    <message>
        <source>Выход импульсов  - контакт  2  LPT - порта  ( регистр  &quot;data&quot;  --&gt;   $378 . 0 )</source>
        <translation>Выход импульсов  - контакт  2  LPT - порта  ( регистр  &quot;data&quot;  --&gt;   $378 . 0 )</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Старт</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Заданная частота не более  500 Гц.Нажмите OK</source>
        <translation>Заданная частота не более  500 Гц.Нажмите OK</translation>
    </message>
    <message>
        <source>   Формирование импульсов</source>
        <translation>   Формирование импульсов</translation>
    </message>
</context>
<context>
    <name>pulsegen</name>
    <message>
        <source>The pulse generator of the LPT suite: a square wave of up to 500 Hz on data bit 0 (pin 2).</source>
        <translation>Генератор импульсов из пакета LPT: меандр частотой до 500 Гц на бите 0 регистра данных (контакт 2).</translation>
    </message>
    <message>
        <source>The port comes from the environment variable LPT_PORT; see lpt-suite(7).</source>
        <translation>Порт задаётся переменной окружения LPT_PORT; см. lpt-suite(7).</translation>
    </message>
</context>
</TS>
